# Writes a small S-57 cell with GDAL's S-57 writer, COMF 1,000,000 and SOMF 100,
# and GDAL's own read-back of it as JSON (the expected values of the test).
import json, sys
from osgeo import ogr, gdal
gdal.UseExceptions()
out = sys.argv[1]
drv = ogr.GetDriverByName('S57')
ds = drv.CreateDataSource(out, options=['S57_COMF=1000000', 'S57_SOMF=100', 'S57_CSCL=22000', 'S57_EXPP=1',
                                         'S57_INTU=4', 'S57_EDTN=1', 'S57_UPDN=0', 'S57_AGEN=550'])
def L(n): return ds.GetLayerByName(n)
def prim(layer, rcnm, rcid, geom, ptrs=None):
    f = ogr.Feature(L(layer).GetLayerDefn())
    f.SetField('RCNM', rcnm); f.SetField('RCID', rcid); f.SetField('RVER', 1); f.SetField('RUIN', 1)
    if ptrs:
        for i, (n, topi) in enumerate(ptrs):
            f.SetField('NAME_RCNM_%d' % i, 120); f.SetField('NAME_RCID_%d' % i, n)
            f.SetField('ORNT_%d' % i, 255); f.SetField('USAG_%d' % i, 255)
            f.SetField('TOPI_%d' % i, topi); f.SetField('MASK_%d' % i, 255)
    f.SetGeometry(ogr.CreateGeometryFromWkt(geom))
    L(layer).CreateFeature(f)
fid = [100]
def feat(layer, prim_, rcnm, ptrs, attrs, grup=2):
    lay = L(layer)
    f = ogr.Feature(lay.GetLayerDefn())
    fid[0] += 1
    f.SetField('RCID', fid[0]); f.SetField('PRIM', prim_); f.SetField('GRUP', grup)
    f.SetField('OBJL', {'LIGHTS': 75, 'BOYLAT': 17, 'SOUNDG': 129, 'DEPCNT': 43, 'M_COVR': 302, 'WRECKS': 159}[layer])
    f.SetField('RVER', 1); f.SetField('AGEN', 550); f.SetField('FIDN', fid[0]); f.SetField('FIDS', 1)
    f.SetFieldIntegerList(f.GetFieldIndex('NAME_RCNM'), [rcnm] * len(ptrs))
    f.SetFieldIntegerList(f.GetFieldIndex('NAME_RCID'), [p[0] for p in ptrs])
    f.SetFieldIntegerList(f.GetFieldIndex('ORNT'), [p[1] for p in ptrs])
    f.SetFieldIntegerList(f.GetFieldIndex('USAG'), [p[2] for p in ptrs])
    f.SetFieldIntegerList(f.GetFieldIndex('MASK'), [255] * len(ptrs))
    for k, v in attrs.items():
        if isinstance(v, list): f.SetFieldStringList(f.GetFieldIndex(k), v)
        else: f.SetField(k, v)
    lay.CreateFeature(f)

# isolated nodes
prim('IsolatedNode', 110, 1, 'POINT (10.1234567 54.3456789)')
prim('IsolatedNode', 110, 2, 'POINT (10.2000004 54.4000006)')
prim('IsolatedNode', 110, 3, 'MULTIPOINT Z ((10.11 54.31 3.25),(10.12 54.32 12.37),(10.13 54.33 -0.46),(10.1400005 54.3400005 7.125))')
prim('IsolatedNode', 110, 4, 'POINT (10.1500009 54.3500001)')
# connected nodes and edges: a depth contour and the coverage box
for rcid, (x, y) in {10: (10.05, 54.30), 11: (10.25, 54.45), 30: (10.0, 54.25), 31: (10.0, 54.5), 32: (10.3, 54.5), 33: (10.3, 54.25)}.items():
    prim('ConnectedNode', 120, rcid, 'POINT (%r %r)' % (x, y))
prim('Edge', 130, 20, 'LINESTRING (10.05 54.30, 10.1000001 54.3600001, 10.2 54.41, 10.25 54.45)', [(10, 1), (11, 2)])
box = [(40, 30, 31, (10.0, 54.25), (10.0, 54.5)), (41, 31, 32, (10.0, 54.5), (10.3, 54.5)),
       (42, 32, 33, (10.3, 54.5), (10.3, 54.25)), (43, 33, 30, (10.3, 54.25), (10.0, 54.25))]
for e, a, b, p, q in box:
    prim('Edge', 130, e, 'LINESTRING (%r %r, %r %r)' % (p[0], p[1], q[0], q[1]), [(a, 1), (b, 2)])

feat('LIGHTS', 1, 110, [(1, 255, 255)], {'COLOUR': ['3'], 'LITCHR': 2, 'HEIGHT': 12.5, 'VALNMR': 8, 'SIGPER': 4.0,
                                         'SIGGRP': '(1)', 'OBJNAM': 'Fixture Light'})
feat('BOYLAT', 1, 110, [(2, 255, 255)], {'COLOUR': ['4'], 'CATLAM': 1, 'BOYSHP': 2, 'OBJNAM': 'Fixture Buoy 3'})
feat('SOUNDG', 1, 110, [(3, 255, 255)], {})
feat('WRECKS', 1, 110, [(4, 255, 255)], {'CATWRK': 2, 'VALSOU': 3.4, 'WATLEV': 3})
feat('DEPCNT', 2, 130, [(20, 1, 1)], {'VALDCO': 5.0})
feat('M_COVR', 3, 130, [(40, 1, 1), (41, 1, 1), (42, 1, 1), (43, 1, 1)], {'CATCOV': 1})
ds = None

# GDAL's read-back
gdal.SetConfigOption('OGR_S57_OPTIONS', 'UPDATES=IGNORE,SPLIT_MULTIPOINT=OFF,RETURN_PRIMITIVES=OFF,LNAM_REFS=ON')
r = ogr.Open(out)
res = {'features': []}
for i in range(r.GetLayerCount()):
    lay = r.GetLayer(i)
    for f in lay:
        g = f.GetGeometryRef()
        e = {'layer': lay.GetName()}
        if lay.GetName() == 'DSID':
            e.update({k: f.GetField(k) for k in ('DSPM_COMF', 'DSPM_SOMF', 'DSID_EXPP', 'DSID_UPDN')})
        elif g is not None:
            if g.GetGeometryType() in (ogr.wkbPoint, ogr.wkbPoint25D):
                e['points'] = [[g.GetY(), g.GetX()]]
            elif g.GetGeometryType() in (ogr.wkbMultiPoint25D, ogr.wkbMultiPoint):
                e['points'] = [[g.GetGeometryRef(k).GetY(), g.GetGeometryRef(k).GetX(), g.GetGeometryRef(k).GetZ()] for k in range(g.GetGeometryCount())]
            elif g.GetGeometryType() == ogr.wkbLineString:
                e['points'] = [[g.GetY(k), g.GetX(k)] for k in range(g.GetPointCount())]
            env = g.GetEnvelope()
            e['extent_lon_lat'] = [env[0], env[2], env[1], env[3]]
            for k in ('COLOUR', 'LITCHR', 'HEIGHT', 'VALNMR', 'OBJNAM', 'CATLAM', 'BOYSHP', 'VALDCO', 'VALSOU', 'CATWRK'):
                if f.GetFieldIndex(k) >= 0 and f.IsFieldSet(k):
                    e[k] = f.GetField(k)
        res['features'].append(e)
print(json.dumps(res, indent=1))
