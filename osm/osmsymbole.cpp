/*
 * Maps a point's category and subtype to how it is drawn: a named symbol picture, a flag picture,
 * a circle, a reference text, or a triangle when no row covers the category. `osmsymbol` walks the
 * rows of `tabelle()` in order and stops at the first row whose inclusive category range holds the
 * category. That row's kind decides the result. Symbol rows pick a picture name from their subtype
 * ranges, or use the row's fallback name. Flag rows look the subtype up in `flaggen`. The only
 * shared state is the two constant tables; `tabelle()` builds its table on the first call and
 * keeps it afterwards.
 */
#include "osm/osmsymbole.h"

#include <initializer_list>
#include <vector>

namespace osm {

namespace {

// The kind of a table row. Only `Symbol` rows use `sonst` and `bereiche`. `Kreis` and `RefText`
// decide the result from the category alone. `Flagge` ignores the row's names and looks the
// subtype up in `flaggen` instead.
enum class Art { Symbol, Flagge, Kreis, RefText };

// An inclusive subtype range and its picture. For example, `{1, 2, "amenity_bicycle_parking"}` in
// row 25 covers subtypes 1 and 2. A single subtype is written with `von == bis`.
struct Bereich {
    int von, bis;
    // A range with an empty name still ends the search in `osmsymbol` like a named one does. The
    // row's fallback is therefore not used for those subtypes; in row 47, subtypes 4 and 5 get the
    // empty name instead of "railway_default".
    const char* name; // "" = no picture
};

// One table row: an inclusive category range, the row's kind, its fallback name and its subtype
// ranges. One row can serve several categories; 41..45 share "railway_default", for example.
struct Zeile {
    int katVon, katBis;
    Art art;
    // Also taken for every subtype when `bereiche` is empty. Rows 1..15 thus give
    // "highway_default" for any subtype. In rows 81 and 82 the fallback is empty, so unmatched
    // subtypes there come back as `Symbol` with an empty name.
    const char* sonst; // every other subtype ("" = no picture)
    // Searched in stored order, and the first range that holds the subtype wins. Ranges need not
    // be sorted: row 25 lists 6..7 before 5..5. Several ranges may share a name, as 4..4 and 6..7
    // do with "amenity_parking".
    std::vector<Bereich> bereiche;
};

// The table is a function-local static, so it is built on the first call only and kept for the
// program's run. C++11 and later make that first initialization safe when several threads call at
// once. Callers get a reference and never a copy.
const std::vector<Zeile>& tabelle()
{
    // Rows are listed in ascending category order, and their ranges do not overlap, so at most one
    // row matches a given category. Gaps such as 22, 23, 29..38 or 133..139 are covered by no row,
    // and `osmsymbol` returns a triangle for them. A new row placed over an existing range would
    // be shadowed by whichever row comes first.
    static const std::vector<Zeile> t = {
    {1, 15, Art::Symbol, "highway_default", {}},
    {16, 16, Art::Kreis, "", {}},
    {17, 17, Art::Symbol, "highway_default", {{1, 1, "highway_rest_area"}, {2, 2, "amenity_restaurant"}}},
    {18, 18, Art::Symbol, "highway_default", {{1, 1, "highway_mini_roundabout"}, {2, 2, "highway_turning_circle"}, {3, 3, "highway_passing_place"}, {4, 4, "highway_ford"}}},
    {19, 19, Art::Symbol, "highway_default", {{1, 1, "highway_bus_stop"}, {2, 2, "amenity_bus_station"}}},
    {20, 20, Art::Symbol, "highway_default", {{1, 1, "highway_give_way"}, {2, 2, "highway_stop"}, {3, 3, "highway_traffic_signals"}, {4, 4, "traffic_sign_city_limit"}, {5, 5, "highway_crossing"}, {6, 6, "highway_street_lamp"}, {7, 7, "highway_elevator"}}},
    {21, 21, Art::Symbol, "highway_speed_camera", {}},
    {24, 24, Art::Symbol, "public_transport_platform", {}},
    {25, 25, Art::Symbol, "amenity_default", {{1, 2, "amenity_bicycle_parking"}, {3, 3, "amenity_motorcycle_parking"}, {4, 4, "amenity_parking"}, {6, 7, "amenity_parking"}, {5, 5, "amenity_parking_entrance"}}},
    {26, 26, Art::Symbol, "amenity_default", {{1, 1, "amenity_bicycle_repair"}, {2, 2, "amenity_bicycle_rental"}, {3, 3, "amenity_bus_station"}, {4, 4, "amenity_car_rental"}, {5, 5, "amenity_car_sharing"}, {6, 6, "amenity_car_wash"}, {7, 7, "amenity_vehicle_inspection"}, {8, 8, "amenity_charging_station"}, {9, 9, "amenity_ferry_terminal"}, {10, 10, "amenity_fuel"}, {11, 11, "amenity_grit_bin"}, {12, 12, "amenity_taxi"}}},
    {27, 27, Art::Symbol, "shop_default", {{1, 1, "shop_motorcycle"}, {8, 8, "shop_motorcycle"}, {2, 2, "shop_bicycle"}, {3, 3, "shop_car"}, {4, 4, "shop_car_repair"}, {5, 5, "shop_car_parts"}, {9, 10, "shop_tyres"}}},
    {28, 28, Art::Symbol, "barrier_default", {{26, 26, "barrier_cattle_grid"}, {28, 28, "barrier_cycle_barrier"}, {31, 31, "barrier_fullheight_turnstile"}, {32, 32, "barrier_gate"}, {39, 39, "barrier_kissing_gate"}, {40, 40, "barrier_lift_gate"}, {48, 48, "barrier_lift_gate"}, {42, 42, "barrier_motorcycle_barrier"}, {46, 46, "barrier_stile"}}},
    {39, 39, Art::Symbol, "man_made_default", {{1, 2, "waterway_dock"}, {3, 3, "man_made_crane"}, {4, 4, "man_made_lighthouse"}, {5, 5, "waterway_fuel"}, {6, 6, "shop_boat"}, {8, 9, "shop_boat"}, {7, 7, "waterway_water_point"}, {10, 10, "shop_dive"}, {11, 11, "leisure_marina"}, {13, 13, "leisure_marina"}, {12, 12, "leisure_slipway"}}},
    {41, 45, Art::Symbol, "railway_default", {}},
    {46, 46, Art::Symbol, "railway_default", {{1, 1, "railway_station"}, {2, 2, "railway_halt"}, {3, 3, "public_transport_platform"}, {4, 4, "railway_subway_entrance"}, {5, 5, "railway_tram_stop"}, {6, 6, ""}}},
    {47, 47, Art::Symbol, "railway_default", {{1, 1, "railway_buffer_stop"}, {2, 2, "railway_derail"}, {3, 3, "railway_signal"}, {4, 5, ""}, {6, 6, "railway_turntable"}, {21, 21, "power_catenary_mast"}}},
    {48, 48, Art::Symbol, "railway_default", {{1, 1, "railway_crossing"}, {2, 2, "railway_level_crossing"}}},
    {51, 51, Art::Symbol, "aeroway_default", {{1, 1, "aeroway_aerodrome"}}},
    {52, 52, Art::Symbol, "aeroway_default", {{1, 1, "aeroway_heliport"}, {2, 2, "aeroway_helipad"}}},
    {53, 53, Art::Symbol, "aeroway_default", {{1, 1, "aeroway_aerodrome"}}},
    {54, 54, Art::Symbol, "aeroway_default", {}},
    {55, 55, Art::Symbol, "aeroway_default", {{1, 2, "aeroway_navigationaid"}, {3, 3, "aeroway_windsock"}}},
    {57, 57, Art::Symbol, "aerialway_default", {{1, 1, "aerialway_cable_car"}, {2, 2, "aerialway_gondola"}, {3, 4, "aerialway_chair_lift"}, {5, 8, "aerialway_drag_lift"}}},
    {58, 58, Art::Symbol, "aerialway_default", {{2, 2, "aerialway_pylon"}, {3, 3, "aerialway_station"}, {11, 11, "man_made_snow_cannon"}}},
    {59, 59, Art::Symbol, "aerialway_default", {}},
    {61, 62, Art::Symbol, "power_default", {}},
    {63, 63, Art::Symbol, "power_default", {{1, 1, "power_pole"}, {2, 2, "power_tower"}}},
    {64, 64, Art::Symbol, "power_default", {{8, 8, "power_portal"}, {9, 9, "power_station"}, {10, 10, "power_switch"}, {13, 13, "power_transformer"}, {14, 14, "power_cable_distribution_cabinet"}}},
    {65, 65, Art::Symbol, "power_default", {{1, 1, "power_generator_wind"}, {2, 2, "power_generator_solar"}}},
    {71, 71, Art::RefText, "", {}},
    {72, 72, Art::Symbol, "man_made_default", {{1, 1, "man_made_works"}, {2, 2, "man_made_adit"}, {3, 3, "man_made_mineshaft"}, {4, 6, "man_made_storage_tank"}, {8, 8, "man_made_storage_tank"}, {7, 7, "man_made_chimney"}, {9, 9, "man_made_kiln"}, {10, 10, "man_made_petroleum_well"}, {12, 12, "man_made_petroleum_well"}}},
    {73, 73, Art::Symbol, "man_made_default", {{1, 1, "man_made_water_works"}, {5, 5, "man_made_water_works"}, {2, 2, "man_made_water_tower"}, {4, 4, "man_made_water_well"}, {6, 6, "man_made_wastewater_plant"}}},
    {74, 74, Art::Symbol, "man_made_default", {{1, 2, "man_made_flagpole"}, {3, 3, "man_made_communications_tower"}, {4, 4, "man_made_mast"}, {5, 5, "man_made_tower"}, {6, 6, "man_made_obelisk"}, {7, 7, "man_made_watermill"}, {8, 8, "man_made_windmill"}, {9, 9, "man_made_survey_point"}, {10, 10, "man_made_street_cabinet"}}},
    {75, 75, Art::Symbol, "man_made_default", {{1, 1, "man_made_monitoring_station"}, {2, 3, "man_made_observatory"}}},
    {76, 76, Art::Symbol, "man_made_default", {}},
    {77, 77, Art::Symbol, "man_made_surveillance", {}},
    {81, 81, Art::Symbol, "", {{1, 1, "leisure_beach_resort"}, {3, 3, "leisure_dog_park"}, {8, 9, "leisure_swimming"}}},
    {82, 82, Art::Symbol, "", {{1, 1, "leisure_golf_course"}, {2, 3, "leisure_miniature_golf"}, {4, 4, "leisure_horse_riding"}, {5, 5, "leisure_ice_rink"}, {10, 10, "leisure_bowling"}, {11, 11, "leisure_fitness"}, {12, 12, "leisure_sauna"}}},
    {84, 84, Art::Symbol, "leisure_playground", {}},
    {85, 85, Art::Symbol, "leisure_default", {{1, 1, "leisure_picnic_table"}, {2, 2, "leisure_firepit"}, {3, 3, "leisure_fishing"}, {4, 5, "leisure_bird"}, {6, 6, "amenity_bbq"}, {7, 7, "amenity_hunting_stand"}}},
    {89, 89, Art::Symbol, "leisure_default", {{1, 2, "leisure_adult_gaming_centre"}, {3, 4, "leisure_bandstand"}, {7, 7, "amenity_brothel"}, {8, 8, "amenity_casino"}, {9, 9, "amenity_nightclub"}, {10, 10, "amenity_stripclub"}, {11, 11, "amenity_swingerclub"}}},
    {91, 91, Art::Symbol, "amenity_default", {{1, 1, "amenity_bar"}, {2, 2, "amenity_biergarten"}, {3, 3, "amenity_cafe"}, {4, 5, "amenity_fast_food"}, {6, 6, "amenity_ice_cream"}, {7, 7, "amenity_pub"}, {8, 8, "amenity_restaurant"}, {9, 10, "amenity_drinking_water"}}},
    {92, 92, Art::Symbol, "amenity_default", {{1, 1, "amenity_college"}, {2, 2, "amenity_kindergarten"}, {3, 5, "amenity_library"}, {6, 6, "amenity_school"}, {10, 12, "amenity_university"}}},
    {93, 93, Art::Symbol, "amenity_default", {{1, 1, "amenity_atm"}, {2, 2, "amenity_bank"}, {3, 3, "amenity_bureau_de_change"}}},
    {94, 94, Art::Symbol, "amenity_default", {{1, 1, "amenity_baby_hatch"}, {2, 2, "amenity_clinic"}, {3, 3, "amenity_dentist"}, {4, 4, "amenity_doctors"}, {10, 11, "amenity_doctors"}, {5, 5, "amenity_hospital"}, {6, 6, "amenity_nursing_home"}, {7, 7, "amenity_pharmacy"}, {8, 8, "amenity_social_facility"}, {9, 9, "amenity_veterinary"}, {21, 21, "shop_hearing_aids"}, {22, 22, "shop_medical_supply"}, {23, 23, "shop_optician"}}},
    {95, 95, Art::Symbol, "amenity_default", {{1, 1, "amenity_arts_centre"}, {2, 2, "amenity_cinema"}, {3, 3, "amenity_community_centre"}, {6, 6, "amenity_social_centre"}, {7, 7, "amenity_studio"}, {8, 8, "amenity_theatre"}}},
    {96, 96, Art::Flagge, "", {}},
    {97, 97, Art::Symbol, "amenity_place_of_worship", {{1, 1, "amenity_place_of_worship_chr"}, {2, 2, "amenity_place_of_worship_mus"}, {3, 3, "amenity_place_of_worship_jud"}, {6, 6, "amenity_place_of_worship_bud"}, {7, 7, "amenity_place_of_worship_hin"}, {12, 12, "amenity_place_of_worship_shi"}, {13, 13, "amenity_place_of_worship_sik"}, {16, 16, "amenity_place_of_worship_tao"}}},
    {98, 98, Art::Symbol, "amenity_default", {{1, 1, "amenity_fire_station"}, {2, 2, "amenity_police"}, {3, 4, "amenity_townhall"}, {5, 5, "amenity_post_box"}, {6, 6, "amenity_post_office"}, {7, 7, "amenity_prison"}, {8, 11, "amenity_public_building"}, {21, 21, "amenity_crematorium"}, {22, 22, "amenity_crypt"}, {23, 23, "amenity_grave_yard"}}},
    {99, 99, Art::Symbol, "amenity_default", {{1, 2, "amenity_bench"}, {3, 3, "amenity_clock"}, {4, 4, "amenity_telephone"}, {5, 5, "amenity_internet_cafe"}, {7, 7, "amenity_vending_machine"}, {8, 8, "amenity_toilets"}, {9, 9, "amenity_shower"}, {13, 13, "amenity_animal_boarding"}, {14, 14, "amenity_animal_shelter"}, {16, 16, "amenity_hunting_stand"}, {17, 17, "amenity_shelter"}, {18, 18, "amenity_recycling"}, {20, 22, "amenity_waste_basket"}, {23, 23, "amenity_watering_place"}, {24, 24, "amenity_fountain"}}},
    {101, 101, Art::Symbol, "shop_default", {{1, 1, "shop_alcohol"}, {24, 25, "shop_alcohol"}, {2, 2, "shop_bakery"}, {3, 3, "shop_beverages"}, {4, 4, "shop_convenience"}, {6, 6, "shop_convenience"}, {10, 10, "shop_convenience"}, {14, 14, "shop_convenience"}, {19, 19, "shop_convenience"}, {22, 22, "shop_convenience"}, {26, 27, "shop_convenience"}, {5, 5, "shop_butcher"}, {7, 7, "shop_convectionery"}, {9, 9, "shop_convectionery"}, {20, 20, "shop_convectionery"}, {31, 31, "shop_convectionery"}, {8, 8, "shop_coffee"}, {11, 11, "shop_deli"}, {12, 12, "shop_dairy"}, {13, 13, "shop_farm"}, {15, 15, "shop_farm"}, {18, 18, "shop_farm"}, {17, 17, "shop_ice_cream"}, {21, 21, "shop_fish"}, {23, 23, "shop_tea"}, {30, 30, "amenity_marketplace"}, {32, 32, "shop_newsagent"}, {33, 33, "shop_supermarket"}}},
    {102, 102, Art::Symbol, "shop_default", {{1, 2, "shop_department_store"}, {3, 3, "shop_baby_goods"}, {4, 4, "shop_bag"}, {9, 9, "shop_bag"}, {5, 7, "shop_clothes"}, {8, 8, "shop_jewelryt"}, {13, 13, "shop_jewelryt"}, {11, 11, "shop_shoes"}, {14, 14, "shop_chemist"}, {16, 16, "shop_chemist"}, {15, 15, "shop_perfumery"}, {18, 18, "shop_perfumery"}, {17, 17, "shop_erotic"}}},
    {103, 103, Art::Symbol, "shop_default", {{1, 1, "shop_charity"}, {2, 2, "shop_second_hand"}, {3, 3, "shop_variety_store"}}},
    {104, 104, Art::Symbol, "shop_default", {{1, 1, "shop_beauty"}, {2, 2, "shop_hairdresser"}, {3, 3, "shop_massage"}, {4, 4, "shop_tattoo"}}},
    {105, 105, Art::Symbol, "shop_default", {{1, 1, "shop_fabric"}, {5, 5, "shop_bathroom_furnishing"}, {6, 6, "shop_doityourself"}, {15, 15, "shop_doityourself"}, {20, 20, "shop_doityourself"}, {32, 33, "shop_doityourself"}, {7, 8, "shop_energy"}, {9, 9, "shop_fireplace"}, {10, 10, "shop_florist"}, {11, 12, "shop_garden_centre"}, {13, 13, "shop_gas"}, {14, 14, "shop_glaziery"}, {16, 16, "shop_convenience"}, {18, 18, "shop_paint"}, {22, 22, "shop_bed"}, {23, 23, "shop_candle"}, {24, 31, "shop_furniture"}}},
    {106, 106, Art::Symbol, "shop_default", {{1, 1, "shop_computer"}, {3, 3, "shop_electronics"}, {6, 6, "shop_electronics"}, {4, 4, "shop_hifi"}, {5, 5, "shop_mobile_phone"}, {7, 7, "shop_vacuum_cleaner"}}},
    {108, 108, Art::Symbol, "shop_default", {{1, 1, "shop_fishing"}, {3, 3, "shop_hunting"}, {11, 13, "shop_hunting"}, {5, 5, "shop_outdoor"}, {6, 6, "shop_dive"}, {9, 9, "shop_sports"}, {14, 17, "shop_boat"}}},
    {109, 109, Art::Symbol, "shop_default", {{1, 3, "shop_art"}, {4, 4, "shop_frame"}, {7, 7, "shop_video"}, {12, 13, "shop_video"}, {8, 8, "shop_musical_instrument"}, {9, 9, "shop_photo"}}},
    {110, 110, Art::Symbol, "shop_default", {{2, 2, "shop_books"}, {3, 3, "shop_gift"}, {4, 5, "shop_newsagent"}, {7, 7, "shop_newsagent"}, {6, 6, "shop_stationery"}}},
    {111, 111, Art::Symbol, "shop_default", {{1, 1, "shop_pawnbroker"}, {8, 8, "shop_pawnbroker"}, {10, 10, "shop_pawnbroker"}, {2, 2, "shop_tobacco"}, {5, 5, "shop_tobacco"}, {12, 12, "shop_tobacco"}, {15, 15, "shop_tobacco"}, {3, 3, "shop_copyshop"}, {4, 4, "shop_laundry"}, {7, 7, "shop_laundry"}, {6, 6, "shop_funeral_directors"}, {9, 9, "shop_gift"}, {11, 11, "shop_pet"}, {13, 13, "shop_religion"}, {16, 16, "shop_toys"}, {17, 17, "shop_travel_agent"}}},
    {112, 112, Art::Symbol, "shop_default", {{1, 1, "shop_vacant"}}},
    {113, 113, Art::Symbol, "shop_default", {}},
    {115, 115, Art::Symbol, "amenity_vending_machine", {}},
    {116, 116, Art::Symbol, "office_default", {}},
    {117, 117, Art::Symbol, "craft_default", {}},
    {118, 118, Art::Symbol, "emergency_default", {{1, 1, "emergency_ambulance_station"}, {2, 2, "emergency_aed"}, {12, 12, "emergency_fire_extinguisher"}, {13, 13, "emergency_fire_flapper"}, {14, 14, "emergency_fire_hose"}, {15, 15, "emergency_fire_hydrant"}, {16, 16, "emergency_water_tank"}, {21, 21, "emergency_lifeguard_base"}, {31, 32, "emergency_lifeguard_base"}, {22, 22, "emergency_lifeguard_tower"}, {25, 25, "emergency_life_ring"}, {33, 33, "emergency_assembly_point"}, {34, 34, "emergency_access_point"}, {35, 35, "emergency_phone"}, {37, 37, "emergency_siren"}}},
    {121, 121, Art::Symbol, "tourism_default", {{1, 1, "tourism_alpine_hut"}, {10, 10, "tourism_alpine_hut"}, {2, 2, "tourism_guest_house"}, {6, 6, "tourism_guest_house"}, {3, 3, "tourism_camp_site"}, {4, 4, "tourism_caravan_site"}, {5, 5, "tourism_chalet"}, {7, 7, "tourism_hostel"}, {8, 8, "tourism_hotel"}, {9, 9, "tourism_motel"}}},
    {122, 122, Art::Symbol, "tourism_default", {{1, 4, "tourism_artwork"}, {5, 5, "tourism_information"}, {6, 6, "tourism_museum"}, {7, 7, "tourism_picnic_site"}, {9, 9, "tourism_viewpoint"}}},
    {123, 123, Art::Symbol, "historic_default", {{1, 1, "historic_aircraft"}, {3, 3, "historic_archaeological_site"}, {5, 5, "historic_boundary_stone"}, {20, 20, "historic_boundary_stone"}, {27, 27, "historic_boundary_stone"}, {6, 6, "historic_building"}, {13, 13, "historic_building"}, {7, 7, "historic_cannon"}, {8, 8, "historic_castle"}, {14, 14, "historic_castle"}, {11, 12, "historic_city_gate"}, {17, 17, "historic_locomotive"}, {18, 18, "historic_manor"}, {21, 21, "historic_manor"}, {19, 19, "historic_memorial"}, {22, 22, "historic_monument"}, {26, 26, "historic_ruins"}, {28, 28, "historic_ship"}, {29, 33, "historic_wayside_cross"}, {34, 34, "historic_wreck"}}},
    {125, 125, Art::Symbol, "military_default", {{1, 1, "military_airfield"}, {3, 3, "military_bunker"}, {4, 4, "military_barracks"}, {7, 7, "military_naval_base"}}},
    {126, 126, Art::Symbol, "landuse_default", {{2, 2, "landuse_allotments"}}},
    {127, 128, Art::Symbol, "landuse_default", {}},
    {129, 129, Art::Symbol, "natural_default", {{3, 3, "natural_tree"}}},
    {130, 130, Art::Symbol, "natural_default", {{1, 2, "natural_stone"}, {6, 7, "natural_stone"}}},
    {131, 131, Art::Symbol, "natural_default", {{1, 1, "natural_peak"}, {3, 3, "natural_volcano"}, {8, 8, "natural_saddle"}}},
    {132, 132, Art::Symbol, "natural_caveentrance", {}},
    {140, 140, Art::Symbol, "place_default", {}},
    {141, 141, Art::Symbol, "place_default", {{1, 1, "place_city"}, {2, 3, "place_hamlet"}, {10, 10, "place_hamlet"}, {8, 8, "place_town"}, {9, 9, "place_village"}}},
    {142, 142, Art::Symbol, "place_default", {}},
    {143, 144, Art::RefText, "", {}},
    {153, 153, Art::Symbol, "natural_bay", {}},
    {154, 154, Art::Symbol, "waterway_default", {{1, 1, "natural_water"}, {2, 3, "landuse_basin"}}},
    {155, 155, Art::Symbol, "waterway_default", {{1, 1, "natural_water"}, {3, 5, "natural_spring"}}},
    {156, 156, Art::Symbol, "waterway_dam", {}},
    {158, 158, Art::Symbol, "waterway_default", {{1, 2, "waterway_turning_point"}, {4, 4, "beacon_yellow"}, {50, 50, "beacon_yellow"}, {80, 99, "beacon_yellow"}, {5, 5, "buoy_yellow"}, {150, 150, "buoy_yellow"}, {180, 199, "buoy_yellow"}, {6, 6, "man_made_offshore_platform"}, {41, 41, "beacon_cardinal_north"}, {42, 42, "beacon_cardinal_east"}, {43, 43, "beacon_cardinal_south"}, {44, 44, "beacon_cardinal_west"}, {60, 60, "beacon_isolated_danger"}, {71, 71, "beacon_lateral_red"}, {73, 73, "beacon_lateral_red"}, {72, 72, "beacon_lateral_green"}, {74, 74, "beacon_lateral_green"}, {141, 141, "buoy_cardinal_north"}, {142, 142, "buoy_cardinal_east"}, {143, 143, "buoy_cardinal_south"}, {144, 144, "buoy_cardinal_west"}, {160, 160, "buoy_isolated_danger"}, {171, 171, "buoy_lateral_port_red"}, {173, 173, "buoy_lateral_port_red"}, {172, 172, "buoy_lateral_starboard_green"}, {174, 174, "buoy_lateral_starboard_green"}}},
    };
    // The returned reference stays valid for the rest of the program because it refers to the
    // static above.
    return t;
}

// Pairs a numeric subtype code with the name of a flag picture. It is used only for rows of kind
// `Flagge`.
struct Flagge {
    // Compared for equality with the subtype. Codes are plain ints, and the table has no gaps that
    // need filling.
    int code;
    const char* name;
};

// Searched linearly by `osmsymbol` without stopping at a match. The codes happen to be listed in
// ascending order, but the search does not depend on that. A subtype with no entry leaves the name
// at "FLG_DEFAULT".
const Flagge flaggen[] = {
    {1, "FLG_USA"},
    {2, "FLG_KANADA"},
    {7, "FLG_RUSSLAND"},
    {8, "FLG_KASACHSTAN"},
    {9, "FLG_EU"},
    {20, "FLG_AEGYPTEN"},
    {27, "FLG_SUEDAFRIKA"},
    {30, "FLG_GRIECHENLAND"},
    {31, "FLG_NIEDERLANDE"},
    {32, "FLG_BELGIEN"},
    {33, "FLG_FRANKREICH"},
    {34, "FLG_SPANIEN"},
    {36, "FLG_UNGARN"},
    {39, "FLG_ITALIEN"},
    {40, "FLG_RUMAENIEN"},
    {41, "FLG_SCHWEIZ"},
    {43, "FLG_OESTERREICH"},
    {44, "FLG_UK"},
    {45, "FLG_DANMARK"},
    {46, "FLG_SCHWEDEN"},
    {47, "FLG_NORWEGEN"},
    {48, "FLG_POLEN"},
    {49, "FLG_DEUTSCHLAND"},
    {51, "FLG_PERU"},
    {52, "FLG_MEXIKO"},
    {53, "FLG_KUBA"},
    {54, "FLG_ARGENTINIEN"},
    {55, "FLG_BRASILIEN"},
    {56, "FLG_CHILE"},
    {57, "FLG_KOLUMBIEN"},
    {58, "FLG_VENEZUELA"},
    {60, "FLG_MALAYSIA"},
    {61, "FLG_AUSTRALIEN"},
    {62, "FLG_INDONESIEN"},
    {63, "FLG_PHILIPPINEN"},
    {64, "FLG_NEUSEELAND"},
    {65, "FLG_SINGAPUR"},
    {66, "FLG_THAILAND"},
    {81, "FLG_JAPAN"},
    {82, "FLG_SUEDKOREA"},
    {86, "FLG_CHINA"},
    {90, "FLG_TUERKEI"},
    {91, "FLG_INDIEN"},
    {92, "FLG_PAKISTAN"},
    {93, "FLG_AFGHANISTAN"},
    {94, "FLG_SRILANKA"},
    {95, "FLG_MYANMAR"},
    {98, "FLG_IRAN"},
    {101, "FLG_DEUTSCHLAND_BW"},
    {102, "FLG_DEUTSCHLAND_BY"},
    {103, "FLG_DEUTSCHLAND_BE"},
    {104, "FLG_DEUTSCHLAND_BB"},
    {105, "FLG_DEUTSCHLAND_HB"},
    {106, "FLG_DEUTSCHLAND_HH"},
    {107, "FLG_DEUTSCHLAND_HE"},
    {108, "FLG_DEUTSCHLAND_MV"},
    {109, "FLG_DEUTSCHLAND_NI"},
    {110, "FLG_DEUTSCHLAND_NW"},
    {111, "FLG_DEUTSCHLAND_RP"},
    {112, "FLG_DEUTSCHLAND_SL"},
    {113, "FLG_DEUTSCHLAND_SN"},
    {114, "FLG_DEUTSCHLAND_ST"},
    {115, "FLG_DEUTSCHLAND_SH"},
    {116, "FLG_DEUTSCHLAND_TH"},
    {120, "FLG_MALTESER"},
    {212, "FLG_MAROKKO"},
    {213, "FLG_ALGERIEN"},
    {216, "FLG_TUNESIEN"},
    {218, "FLG_LIBYEN"},
    {221, "FLG_SENEGAL"},
    {222, "FLG_MAURETANIEN"},
    {223, "FLG_MALI"},
    {224, "FLG_GUINEA"},
    {225, "FLG_ELFENBEIN"},
    {226, "FLG_BURKINAFASO"},
    {227, "FLG_NIGER"},
    {229, "FLG_BENIN"},
    {232, "FLG_SIERRALEONE"},
    {233, "FLG_GHANA"},
    {234, "FLG_NIGERIA"},
    {235, "FLG_TSCHAD"},
    {237, "FLG_KAMERUN"},
    {238, "FLG_KAPVERDE"},
    {240, "FLG_AEQUATORIALGUINEA"},
    {241, "FLG_GABUN"},
    {243, "FLG_KONGOD"},
    {244, "FLG_ANGOLA"},
    {249, "FLG_SUDAN"},
    {251, "FLG_AETHIOPIEN"},
    {252, "FLG_SOMALIA"},
    {253, "FLG_DSCHIBUTI"},
    {254, "FLG_KENIA"},
    {255, "FLG_TANSANIA"},
    {256, "FLG_UGANDA"},
    {257, "FLG_BURUNDI"},
    {258, "FLG_MOSAMBIK"},
    {260, "FLG_SAMBIA"},
    {263, "FLG_SIMBABWE"},
    {264, "FLG_NAMIBIA"},
    {265, "FLG_MALAWI"},
    {291, "FLG_ERITREA"},
    {351, "FLG_PORTUGAL"},
    {352, "FLG_LUXEMBURG"},
    {353, "FLG_IRLAND"},
    {354, "FLG_ISLAND"},
    {355, "FLG_ALBANIEN"},
    {357, "FLG_ZYPERN"},
    {358, "FLG_FINNLAND"},
    {359, "FLG_BULGARIEN"},
    {370, "FLG_LITAUEN"},
    {371, "FLG_LETTLAND"},
    {372, "FLG_ESTLAND"},
    {373, "FLG_MOLDAVIEN"},
    {374, "FLG_ARMENIEN"},
    {375, "FLG_WEISSRUSSLAND"},
    {379, "FLG_VATIKAN"},
    {380, "FLG_UKRAINE"},
    {381, "FLG_KOSOVO"},
    {385, "FLG_KROATIEN"},
    {386, "FLG_SLOWENIEN"},
    {387, "FLG_BOSNIEN"},
    {389, "FLG_MAZEDONIEN"},
    {420, "FLG_TSCHECHIEN"},
    {421, "FLG_SLOWAKEI"},
    {423, "FLG_LICHTENSTEIN"},
    {502, "FLG_GUATEMALA"},
    {503, "FLG_ELSALVADOR"},
    {504, "FLG_HONDURAS"},
    {505, "FLG_NICARAGUA"},
    {506, "FLG_COSTARICA"},
    {507, "FLG_PANAMA"},
    {509, "FLG_HAITI"},
    {591, "FLG_BOLIVIEN"},
    {593, "FLG_ECUADOR"},
    {595, "FLG_PARAGUAY"},
    {598, "FLG_URUGUAY"},
    {673, "FLG_BRUNEI"},
    {809, "FLG_DOMREP"},
    {850, "FLG_NORDKOREA"},
    {852, "FLG_HONGKONG"},
    {853, "FLG_MACAO"},
    {855, "FLG_KAMBODSCHA"},
    {856, "FLG_LAOS"},
    {876, "FLG_JAMAIKA"},
    {880, "FLG_BANGLADESCH"},
    {886, "FLG_TAIWAN"},
    {961, "FLG_LIBANON"},
    {962, "FLG_JORDANIEN"},
    {963, "FLG_SYRIEN"},
    {964, "FLG_IRAK"},
    {965, "FLG_KUWAIT"},
    {966, "FLG_SAUDIARABIEN"},
    {967, "FLG_JEMEN"},
    {968, "FLG_OMAN"},
    {970, "FLG_PALAESTINA"},
    {971, "FLG_VAE"},
    {972, "FLG_ISRAEL"},
    {973, "FLG_BAHRAIN"},
    {974, "FLG_KATAR"},
    {992, "FLG_TADSCHIKISTAN"},
    {993, "FLG_TURKMENISTAN"},
    {994, "FLG_ASERBAIDSCHAN"},
    {995, "FLG_GEORGIEN"},
    {996, "FLG_KIRGISISTAN"},
    {998, "FLG_USBEKISTAN"},
};

} // namespace

TOsmSymbol osmsymbol(int kategorie, int subtyp)
{
    // Starts from a default-built `TOsmSymbol`. Fields not set below keep those defaults: `name`
    // for circles, reference texts and triangles, and `daneben` outside the category 121 case.
    TOsmSymbol s;
    // Only category 121 is treated this way. A subtype above 100 is reduced by 100 before the row
    // search, so 108 becomes 8, gives "tourism_hotel" and sets `daneben`. A subtype of exactly 100
    // is left alone, matches no range of row 121, and so gets "tourism_default".
    if (kategorie == 121 && subtyp > 100) {
        subtyp -= 100;
        s.daneben = true;
    }
    // Since rows do not overlap, the first row that holds the category is the only one. Every path
    // inside the loop body that matches returns, so the loop never looks past the matching row.
    for (const Zeile& z : tabelle()) {
        // Both bounds are inclusive: category 45 falls in row 41..45, and category 46 falls in the
        // next row.
        if (kategorie < z.katVon || kategorie > z.katBis)
            continue;
        // The three non-symbol kinds return from inside the switch. `Symbol` leaves the switch and
        // goes on to the name search below.
        switch (z.art) {
        // A circle needs no name, so the subtype plays no part here.
        case Art::Kreis:
            s.art = TOsmSymbol::Kreis;
            return s;
        case Art::RefText:
            s.art = TOsmSymbol::RefText;
            return s;
        // The name starts at "FLG_DEFAULT" and is replaced when a code equals the subtype.
        // Category 96 with subtype 49 gives "FLG_DEUTSCHLAND". Subtype 3 has no entry and keeps
        // "FLG_DEFAULT", still with kind `Flagge`.
        case Art::Flagge:
            s.art = TOsmSymbol::Flagge;
            s.name = QStringLiteral("FLG_DEFAULT");
            // The loop does not stop at a match. If a code were listed twice, the later entry's
            // name would be the one kept.
            for (const Flagge& f : flaggen)
                if (f.code == subtyp)
                    s.name = QString::fromLatin1(f.name);
            return s;
        // This `break` leaves only the switch, not the row loop. Control goes on to the symbol
        // lookup and returns from there, so later rows are never read.
        case Art::Symbol:
            break;
        }
        s.art = TOsmSymbol::Symbol;
        // The fallback is set first and overwritten only when a range matches. An empty `bereiche`
        // or a subtype outside every range, including 0 or a negative value, therefore keeps
        // `sonst`.
        s.name = QString::fromLatin1(z.sonst);
        // For example, in row 158, subtype 85 falls in 80..99 and gives "beacon_yellow", and
        // subtype 185 falls in 180..199 and gives "buoy_yellow". Subtype 3 is in no range and
        // keeps "waterway_default".
        for (const Bereich& b : z.bereiche)
            if (subtyp >= b.von && subtyp <= b.bis) {
                // The names in the tables are plain ASCII, so the Latin-1 conversion gives the
                // same characters. An empty name gives an empty string.
                s.name = QString::fromLatin1(b.name);
                // The first matching range wins. Any later range that also held this subtype would
                // never be read.
                break;
            }
        return s;
    }
    // Reached only when no row covers the category, for example 0, 22, 100, 157 or anything above
    // 158. The name keeps its default.
    s.art = TOsmSymbol::Dreieck;
    return s;
}

} // namespace osm
