# The folders each library links directly: exactly the folders its sources
# include (cmake/schichten.cmake compares the two). Every library stands on
# the floors below it and on the floor-4 folders it uses, so the link graph
# is the include graph. PelagorGerfa's folder stands on the platform alone.
set(BINDUNG_platform)
set(BINDUNG_coords platform)
set(BINDUNG_mapview platform coords)
set(BINDUNG_project platform coords mapview)
set(BINDUNG_navigation platform coords mapview project)
set(BINDUNG_weather platform coords mapview)
set(BINDUNG_enc platform coords mapview project osm)
set(BINDUNG_osm platform coords mapview project)
set(BINDUNG_editors platform coords mapview project enc osm)
set(BINDUNG_app platform coords mapview project navigation weather enc osm editors)
set(BINDUNG_gerfa platform)
