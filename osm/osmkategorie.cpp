/*
 * Holds per-category data parsed once from a text table: display text, maximum scale with subtype
 * exceptions, and the key/value entries that tie an OSM tag value to a category and subtype.
 * daten() fills a static Daten on first use: kat is indexed by category number, and werte is one
 * flat list in table order. osmmaxmasstab picks a category's scale from its exceptions or its
 * default. It handles category 62 by voltage, and for a few categories it folds subtypes above 100
 * back before the lookup. osmkategorietext and osmwerteintraege only read the parsed data, and
 * osmkategoriegruppen returns a fixed grouping of category ranges as text.
 */
#include "osm/osmkategorie.h"

#include "osm/osmzustand.h"

#include <QByteArrayList>
#include <QList>
#include <array>
#include <mutex>

namespace osm {

namespace {

// One row per category.
//  werte:  "Key= value subtype, value subtype; Key2= ..."; a value ending in
//          '!' is compared whole, any other value by its short form; a
//          subtype '-' leaves the subtype unchanged. What a key gives for
//          "any other value" is in the classifier's key table.
//  masstab: the category's maximum scale (+1).
//  ausnahmen: "subtypes:value;..." with subtypes as "1,4-6".
struct Zeile {
    // Used directly as the index into Daten::kat. The table holds rows 1 to 159, which fits the
    // 160 entries, and leaves index 0 at its defaults.
    int nr;
    // UTF-8 display text, converted with fromUtf8; empty for unused numbers.
    const char* text;
    // Empty for categories that no tag value leads to; those rows add nothing to werte.
    const char* werte;
    int32_t masstab;
    // Several ranges may share one value, as in "2-4,8-9,12-13:20001", and the first range holding
    // the subtype wins in osmmaxmasstab.
    const char* ausnahmen;
};

// clang-format off
const Zeile Tabelle[] = {
    {1, "Nebenstr.", "Highway= road 1", 100001, ""},
    {2, "Autobahn", "Highway= motorway! 1, motorway_link! 2", 100000001, ""},
    {3, "Schnellstr.", "Highway= trunk 1, trunk_l 2", 1000001, ""},
    {4, "Bundesstr.", "Highway= primary! 1, primary_link! 2", 500001, ""},
    {5, "Hauptstr.", "Highway= secondary! 1, secondary_link! 2", 200001, ""},
    {6, "Nebenstr.", "Highway= tertiary! 1, tertiary_link! 2; Station= subway! 26", 100001, ""},
    {7, "Nebenstr.", "Highway= unclass 1", 50001, ""},
    {8, "Wohngegend", "Highway= residen 1", 50001, ""},
    {9, "Wege", "Highway= service! 1", 20001, ""},
    {10, "Wohngegend", "Highway= living_ 1", 20001, ""},
    {11, "Wege", "Highway= track 1, bus_gui 8; Tracktype= grade1 1, grade2 2, grade3 3, grade4 4, grade5 5", 20001, ""},
    {12, "Fusswege", "Highway= pedestr 1, footway 2, path 3, steps 4", 10001, ""},
    {13, "Reitwege", "Highway= bridlew 1", 20001, ""},
    {14, "Radwege", "Highway= cyclewa 1", 20001, ""},
    {15, "Wege", "Highway= escape 1, raceway 2", 20001, ""},
    {16, "Autobahn", "Highway= motorway_junction! 1", 20001, ""},
    {17, "Parken", "Highway= rest_ar 1, services! 2", 10001, ""},
    {18, "Wege", "Highway= mini_ro 1, turning 2, passing 3, ford 4", 10001, ""},
    {19, "Bus", "Highway= bus_sto 1; Amenity= bus_sta 2", 10001, "2:30001"},
    {20, "Zeichen", "Highway= give_wa 1, stop 2, traffic 3, crossin 5, street_ 6, elevato 7, toll_ga 8; Amenity= elevato 7; Traffic_sign= city_li 4", 2001, ""},
    {21, "Blitzer", "Highway= speed_c 1", 20001, ""},
    {22, "Planung/Bau", "Highway= propose 1, constru 2", 20001, ""},
    {23, "Transport", "", 10001, ""},
    {24, "Transport", "Highway= platfor 3; Railway= platfor 3; Public_transport= platfor 3", 10001, ""},
    {25, "Parken", "Amenity= bicycle_parking! 1, buggy_parking! 2, motorcycle_parking! 3, parking! 4, parking_entrance! 5, parking_exit! 5, parking_space! 6, ticket_validator! 7", 10001, ""},
    {26, "Verkauf/Reparatur", "Amenity= bicycle_repair_station! 1, bicycle_rental! 2, car_ren 4, car_sha 5, car_was 6, vehicle_inspection! 7, chargin 8, ev_char 8, ferry_t 9, fuel 10, grit_bi 11, taxi 12", 10001, ""},
    {27, "Verkauf/Reparatur", "Shop= atv 1, bicycle 2, car 3, car_rep 4, car_par 5, caravan 6, fuel 7, motorcy 8, trailer 9, tyres 10, nummern 11", 10001, ""},
    {28, "Barrieren", "Barrier= cable_b 1, city_wa 2, ditch 3, fence 4, guard_r 5, handrail 6, hedge 7, kerb 8, retaini 9, tank_tr 10, wall 11, block 21, bollard 22, border_ 23, bump_ga 24, bus_tra 25, cattle_ 26, chain 27, cycle_b 28, debris 29, entranc 30, full-he 31, gate 32, sliding 33, hampshi 34, height_ 35, horse_s 36, jersey_ 37, kent_ca 38, kissing 39, lift_ga 40, log 41, motorcy 42, rope 43, sally_p 44, spikes 45, stile 46, sump_bu 47, swing_g 48, toll_bo 49, turnsti 50, yes 99", 10001, ""},
    {29, "Transport", "", 10001, ""},
    {30, "", "", 10001, ""}, {31, "", "", 10001, ""}, {32, "", "", 10001, ""},
    {33, "", "", 10001, ""}, {34, "", "", 10001, ""}, {35, "", "", 10001, ""},
    {36, "", "", 10001, ""}, {37, "", "", 10001, ""}, {38, "", "", 10001, ""},
    {39, "Hafen", "Waterway= dock 1, boatyar 6, water_p 7, fuel 5; Man_made= pier 2, crane 3, lightho 4; Leisure= marina 11, slipway 12; Amenity= boat_re 8, boat_sh 9, dive_ce 10; Landuse= port 13", 10001, "4,6,11,13:30001"},
    {40, "Technik", "", 10001, ""},
    {41, "Strecken", "Railway= rail 1, narrow_ 2, light_r 3", 10001, "1:100000001;2-3:100001"},
    {42, "Einsch.", "Railway= funicul 1, monorai 2", 100001, ""},
    {43, "Tram", "Railway= subway 1, tram 2", 100001, ""},
    {44, "Mini", "Railway= miniatu 1, preserv 2, ferry 5", 20001, ""},
    {45, "Ungenutzt", "Railway= constru 1, disused 2, propose 3", 20001, ""},
    {46, "Station", "Railway= station 1, halt 2, subway_ 4, tram_st 5, stop_po 6; Public_transport= station 1, stop_po 6", 10001, "1:100001;2-5:20001;6:5001"},
    {47, "Technik", "Railway= buffer_ 1, stop 1, derail 2, signal 3, switch 4, railway_crossing! 5, turntab 6, roundho 7, travers 8, wash 9, facilit 11, junctio 12, milesto 13, signal_ 14; Power= catenar 21", 5001, ""},
    {48, "\xc3\x9c" "berg\xc3\xa4nge", "Railway= crossin 1, level_c 2", 10001, ""},
    {49, "Gel\xc3\xa4nde", "Railway= railway! 1; Landuse= railway 1", 50001, ""},
    {50, "", "", 10001, ""},
    {51, "Wege", "Aeroway= aerodro 1, apron 2, runway 3, taxilan 4, taxiway 5, highway 6", 10001, "1:10000001;2-6:100001"},
    {52, "Heli", "Aeroway= helipor 1, helipad 2", 20001, ""},
    {53, "Terminal", "Aeroway= termina 1, gate 2", 20001, ""},
    {54, "Control", "Aeroway= control_tower! 1, tower 1, control_center! 2, hangar 3", 20001, ""},
    {55, "Navi", "Aeroway= navigat 1, beacon 2, windsoc 3", 10001, ""},
    {56, "", "", 10001, ""},
    {57, "Lifte", "Aerialway= cable_c 1, gondola 2, chair_l 3, mixed_l 4, drag_li 5, t-bar 6, j-bar 7, platter 8, rope_to 9, magic_c 10", 50001, ""},
    {58, "Anlagen", "Aerialway= zip_lin 1, pylon 2, station 3, canopy 4, goods 5, propose 6; Man_made= snow_ca 11", 10001, ""},
    {59, "Pisten", "Piste:difficulty= novice 1, easy 2, interme 3, freerid 4, advance 5, expert 6", 50001, ""},
    {60, "", "", 10001, ""},
    {61, "Kraftwerk", "Power= plant 1, generat 2, heliost 3", 20001, ""},
    {62, "Leitungen", "Power= cable 1, line 2, minor_l 3", 20001, ""},
    {63, "Masten", "Power= pole 1, tower 2", 10001, "1:2001;3:20001"},
    {64, "Verteilung", "Power= compens 1, connect 2, convert 3, insulat 4, busbar 5, bay 6, marker 7, portal 8, sub_sta 9, station 9, switch 10, switchg 11, termina 12, transfo 13, cable_d 14", 5001, ""},
    {65, "Wind/Solar", "", 20001, ""},
    {66, "", "", 10001, ""}, {67, "", "", 10001, ""}, {68, "", "", 10001, ""},
    {69, "", "", 10001, ""}, {70, "", "", 10001, ""},
    {71, "Geb\xc3\xa4ude", "", 10001, ""},
    {72, "Industrie", "Man_made= works 1, adit 2, minesha 3, bunker_ 4, silo 5, storage 6, chimney 7, gasomet 8, kiln 9, petrole 10, pipelin 11, pumping 12", 10001, ""},
    {73, "Wasservers.", "Man_made= water_works! 1, water_tower! 2, reservo 3, water_well! 4, water_tap! 5, wastewa 6", 10001, ""},
    {74, "Masten", "Man_made= flagpol 1, maypole 2, communi 3, mast 4, tower 5, obelisk 6, watermi 7, windmil 8, survey_ 9, street_ 10", 10001, "1:5001;10:3001"},
    {75, "Messtationen", "Man_made= monitor 1, measure 1, observa 2, telesco 3", 10001, ""},
    {76, "Weiteres", "Man_made= bridge 1, wildlif 2, cutline 3, clearcu 4, dovecot 5, embankm 6, campani 7, cross 8, snow_fe 9, snow_ne 10, tunnel 11", 10001, ""},
    {77, "Video\xc3\xbc" "berw.", "Man_made= surveil 1", 10001, ""},
    {78, "", "", 10001, ""}, {79, "", "", 10001, ""},
    {80, "Freizeit", "", 10001, ""},
    {81, "Parks", "Leisure= beach_r 1, common 2, dog_par 3, garden 4, park 5, nature_ 6, summer_ 7, swimmin 8, water_p 10", 10001, "5-6:50001"},
    {82, "Fitness", "Leisure= golf_co 1, miniatu 2, disc_go 3, horse_r 4, ice_rin 5, sports_ 6, stadium 7, pitch 8, track 9, bowling 10, fitness 11, sauna 12; Amenity= sauna 12, gym 11, kneipp_ 13, public_bath! 14", 10001, "1,6:50001"},
    {83, "Freizeit", "", 10001, ""},
    {84, "Spielplatz", "Leisure= playgro 1", 10001, ""},
    {85, "Freizeit", "Leisure= picnic_ 1, firepit 2, fishing 3, bird_hi 4, wildlif 5; Amenity= bbq 6, firepit 2", 10001, ""},
    {86, "Freizeit", "", 10001, ""}, {87, "Freizeit", "", 10001, ""}, {88, "Freizeit", "", 10001, ""},
    {89, "Erwachsene", "Leisure= adult_g 1, amuseme 2, bandsta 3, dance 4, escape_ 5, hackers 6; Amenity= brothel 7, casino 8, nightcl 9, stripcl 10, swinger 11", 10001, ""},
    {90, "Essen/Trinken", "", 10001, ""},
    {91, "Essen/Trinken", "Amenity= bar 1, biergar 2, cafe 3, fast_fo 4, food_co 5, ice_cre 6, pub 7, restaur 8, drinkin 9, water_p 10", 10001, ""},
    {92, "Bildung", "Amenity= college 1, kinderg 2, library 3, archive 4, public_bookcase! 5, school 6, music_school! 7, driving_school! 8, language_school! 9, univers 10, research_institute! 11, planeta 12", 10001, ""},
    {93, "Finanzen", "Amenity= atm 1, bank 2, bureau_ 3", 10001, ""},
    {94, "Gesundheit", "Amenity= baby_ha 1, clinic 2, dentist 3, doctors 4, hospita 5, nursing 6, pharmac 7, social_facility! 8, veterin 9, blood_d 10, therapi 11; Shop= hearing 21, medical 22, opticia 23; Office= therapi 11", 10001, ""},
    {95, "Kultur", "Amenity= arts_ce 1, cinema 2, communi 3, gamblin 4, music_v 5, social_centre! 6, studio 7, theatre 8", 10001, ""},
    {96, "Botschaft", "Amenity= embassy 0", 100001, ""},
    {97, "Religion", "Amenity= place_o 0", 10001, ""},
    {98, "\xc3\x96" "ffentlich", "Amenity= fire_st 1, police 2, townhal 3, courtho 4, post_bo 5, post_of 6, prison 7, ranger_ 8, rescue_ 9, coworki 10, public_ 11, cremato 21, crypt 22, grave_y 23", 10001, "1-2:20001"},
    {99, "Weiteres", "Amenity= bench 1, table 2, clock 3, telepho 4, interne 5, photo_b 6, vending 7, toilets 8, shower 9, baking_ 10, kitchen 11, dojo 12, animal_boarding! 13, animal_shelter! 14, game_fe 15, hunting 16, shelter 17, recycli 18, sanitar 19, waste_b 20, waste_d 21, waste_t 22, waterin 23, fountai 24", 10001, "1,16,20-21:3001;4,7:5001"},
    {100, "Weitere L\xc3\xa4" "den", "", 10001, ""},
    {101, "Lebensmittel", "Amenity= marketp 30; Shop= alcohol 1, bakery 2, beverag 3, brewing 4, butcher 5, cheese 6, chocola 7, coffee 8, confect 9, conveni 10, food 10, deli 11, dairy 12, farm 13, frozen_ 14, greengr 15, health_ 16, ice_cre 17, organic 18, pasta 19, pastry 20, seafood 21, fish 21, fishmon 21, spices 22, tea 23, wine 24, water 25, nutriti 26, herbali 27, general 31, kiosk 32, superma 33, retail 34", 10001, ""},
    {102, "Shopping", "Shop= departm 1, mall 2, baby_go 3, bag 4, bags 4, boutiqu 5, clothes 6, dessous 6, fashion 7, jewelry 8, leather 9, sewing 10, shoes 11, tailor 12, watches 13, chemist 14, cosmeti 15, kosmeti 15, drugsto 16, erotic 17, perfume 18", 10001, ""},
    {103, "Second hand", "Shop= charity 1, second_ 2, variety 3, reselle 2, sparexp 3", 10001, ""},
    {104, "Sch\xc3\xb6nheit", "Shop= beauty 1, beautic 1, nagelst 1, sonnen- 1, hairdre 2, massage 3, message 3, tattoo 4", 10001, ""},
    {105, "Einrichtung", "Shop= hairdresser_supply! 2, fabric 1, agraria 3, applian 4, bathroo 5, bath 5, doityou 6, electri 7, energy 8, firepla 9, florist 10, garden_centre! 11, garden_ 12, gas 13, glazier 14, hardwar 15, tools 15, housewa 16, locksmi 17, paint 18, securit 19, trade 20, antique 21, bed 22, candles 23, candle 23, carpet 24, curtain 25, doors 26, floorin 27, parquet 27, furnitu 28, interio 29, kitchen 30, lamps 31, tiles 32, window_ 33", 10001, ""},
    {106, "Elektronik", "Shop= compute 1, robot 2, electro 3, hifi 4, mobile_ 5, radiote 6, vacuum_ 7, communi 8, kabel_p 9, telecom 10", 10001, ""},
    {107, "", "", 10001, ""},
    {108, "Outdoor", "Shop= fishing 1, free_fl 2, hunting 3, jetski 4, outdoor 5, scuba_d 6, ski 7, snowmobile 8, sports 9, swimmin 10, weapons 11, knifes 12, militar 13, boat 14, boat_pa 14, boat_se 15, ship_ch 16, water_s 17", 10001, ""},
    {109, "Musik", "Shop= art 1, collect 2, craft 3, frame 4, games 5, model 6, music 7, musical 8, photo 9, photogr 9, camera 10, trophy 11, video 12, video_g 13", 10001, ""},
    {110, "Schreibwaren", "Shop= anime 1, books 2, gift 3, lottery 4, newsage 5, station 6, ticket 7, tickets 7", 10001, ""},
    {111, "Weitere L\xc3\xa4" "den", "Shop= bookmak 1, cannabi 2, copysho 3, dry_cle 4, e-cigar 5, funeral 6, laundry 7, money_l 8, party 9, pawnbro 10, pet 11, pyrotec 12, religio 13, storage 14, tobacco 15, cigaret 15, toys 16, travel_ 17, spielha 31, fahrsch 32, physiot 33, educati 34, numisma 35, philate 36, podolog 37, printin 38, public_ 39, auction 40, yes 30", 10001, ""},
    {112, "Geschlossen", "Shop= vacant 1", 10001, ""},
    {113, "Weitere L\xc3\xa4" "den", "Landuse= retail 1; Abutters= retail 1", 50001, ""},
    {114, "", "", 10001, ""},
    {115, "Automaten", "", 10001, ""},
    {116, "B\xc3\xbc" "ros", "", 10001, ""},
    {117, "Handwerk", "", 10001, ""},
    {118, "Notfall", "Highway= emergency_access_point! 34, emergency_phone! 35, phone 35; Emergency= ambulan 1, defibri 2, aed 2, first_a 3, landing 4, emergen 5, dry_ris 11, fire_ex 12, fire_fl 13, fire_ho 14, fire_hy 15, water_t 16, fire_wa 17, suction 18, lifeguard_base! 21, lifeguard_tower! 22, lifeguard_platform! 23, lifeguard_place! 24, life_ri 25, mountai 31, ses_sta 32, assembl 33, access_ 34, phone 35, rescue_ 36, siren 37", 10001, "1,4,21,31:20001;2-3,12-15,25,35:5001"},
    {119, "", "", 10001, ""}, {120, "", "", 10001, ""},
    {121, "Unterkunft", "Tourism= alpine_ 1, apartme 2, camp_si 3, caravan 4, chalet 5, guest_h 6, hostel 7, hotel 8, motel 9, wildern 10", 10001, ""},
    {122, "Tourismus", "Tourism= aquariu 1, artwork 2, attract 3, gallery 4, informa 5, museum 6, picnic_ 7, theme_p 8, viewpoi 9, zoo 10", 10001, ""},
    {123, "Historie", "Historic= aircraf 1, aqueduc 2, archaeo 3, battlef 4, boundar 5, buildin 6, cannon 7, castle 8, castle_ 9, church 10, city_ga 11, citywal 12, farm 13, fort 14, gallows 15, highwat 16, locomot 17, manor 18, memoria 19, milesto 20, monaste 21, monumen 22, optical 23, pillory 24, railway 25, ruins 26, rune_st 27, ship 28, tomb 29, tower 30, tree_sh 31, wayside_cross! 32, wayside_shrine! 33, wreck 34", 10001, "2-4,8-9,12-13:20001"},
    {124, "", "", 10001, ""},
    {125, "Milit\xc3\xa4r", "Military= airfiel 1, ammunit 2, bunker 3, barrack 4, checkpo 5, danger_ 6, naval_b 7, nuclear 8, obstacl 9, office 10, range 11, trainin 12, trench 13, launchp 14; Landuse= militar 15", 10001, "1-2,6,8-9,11-14:20001;7,15:50001"},
    {126, "Urban", "Landuse= residen 1, allotme 2, cemeter 3, conserv 4, recreat 5, religio 6, village 7, grass 8, mixed 9; Abutters= mixed 8, residen 4", 50001, ""},
    {127, "Industrie", "Landuse= commerc 1, constru 2, industr 3, brownfi 4, depot 5, garages 6, greenfi 7, landfil 8, peat_cu 9, quarry 10, salt_po 11, spoil_a 12; Abutters= commerc 1, industr 3", 50001, ""},
    {128, "Landwirtschaft", "Landuse= farm 2, farmlan 1, farmyar 2, greenho 3, meadow 4, orchard 5, pasture 6, plant_n 7, vineyar 8", 50001, ""},
    {129, "Natur", "Landuse= forest 11, scrub 9; Natural= wood 1, tree_ro 2, tree 3, scrub 4, heath 5, moor 6, grassla 7, fell 8", 10001, "1,4-8,11:50001;3:3001"},
    {130, "Natur", "Natural= bare_ro 1, scree 2, shingle 3, sand 4, mud 5, rock 6, stone 7, wetland 8, cape 9, beach 10, reef 11, cliff 12, glacier 13", 10001, "1,3-13:50001;2:3001"},
    {131, "Natur", "Natural= peak 1, hill 2, volcano 3, valley 4, river_t 5, ridge 6, arete 7, saddle 8, sinkhol 9", 20001, ""},
    {132, "Natur", "Natural= cave_en 1", 10001, ""},
    {133, "Historie", "Geological= moraine 1, outcrop 2, palaeon 3", 10001, ""},
    {134, "Historie", "", 50001, ""},
    {135, "Grenzen", "Boundary= adminis -", 20001, "1-2:10000001;3-4:1000001;5-6:100001"},
    {136, "Grenzen", "Boundary= maritim 1, aborigi 2, histori 3, marker 4, politic 5, postal_ 6, religio 7", 20001, ""},
    {137, "Grenzen", "Boundary= nationa 1, protect 2", 20001, ""},
    {138, "Grenzen", "", 10001, ""}, {139, "Grenzen", "", 10001, ""},
    {140, "Namen", "Place= contine 1, archipe 2, country 3, state 4, region 5, provinc 6, distric 7, county 8, municip 9", 50001, ""},
    {141, "Namen", "Place= city 1, borough 2, suburb 3, quarter 4, neighbo 5, city_bl 6, plot 7, town 8, village 9, hamlet 10, isolate 11, farm 12, allotme 13, square 14, localit 15", 10001, "1:10000001;2-3:50001;4-5,10-11:20001;8:1000001;9:100001"},
    {142, "Namen", "Place= island 1, islet 2", 10001, "1:50001;2:20001"},
    {143, "Adressen", "", 2001, ""},
    {144, "Adressen", "", 2001, ""},
    {145, "Adressen", "", 2001, ""},
    {146, "", "", 10001, ""}, {147, "", "", 10001, ""}, {148, "", "", 10001, ""}, {149, "", "", 10001, ""},
    {150, "K\xc3\xbcste", "Natural= coastli 1", 100001, ""},
    {151, "Fl\xc3\xbcsse", "Waterway= river 1, riverba 2, canal 3", 100001, ""},
    {152, "B\xc3\xa4" "che", "Waterway= stream 1, drain 2, ditch 3", 50001, ""},
    {153, "Buchten", "Natural= bay 1, strait 2", 100001, ""},
    {154, "Seen", "Landuse= basin 2, reservo 3; Natural= water 1", 10001, "1:100001"},
    {155, "Quelle", "Waterway= waterfa 1, stream_ 2; Natural= spring 3, hot_spr 4, geyser 5", 10001, ""},
    {156, "Wehr", "Waterway= dam 1, weir 2, lock_ga 3, fish_pa 11, sluice 12, water_l 13, drawbri 14; Man_made= breakwa 4, dyke 5, groyne 6", 30001, ""},
    {157, "Trocken", "Waterway= pressur 1, wadi 2, drystre 3", 30001, ""},
    {158, "Seezeichen",
     "Waterway= fairway 1, turning 2, depth 11, hazard 12, safe_wa 13; Man_made= beacon 4, buoy 5, offshor 6; "
     "Beacon= cardinal_north! 41, cardinal_east! 42, cardinal_south! 43, cardinal_west! 44, installation! 50, isolated_danger! 60, lateral_port! 71, lateral_starboard! 72, lateral_preferred_channel_starboard! 73, lateral_preferred_channel_port! 74, safe_water! 80, special_purpose! 91, general! 92; "
     "Seamark:beacon_cardinal:category= north! 41, east! 42, south! 43, west! 44; "
     "Seamark:beacon_lateral:category= port! 71, starboard! 72, preferred_channel_starboard! 73, preferred_channel_port! 74; "
     "Buoy= cardinal_north! 141, cardinal_east! 142, cardinal_south! 143, cardinal_west! 144, installation! 150, isolated_danger! 160, lateral_port! 171, lateral_starboard! 172, lateral_preferred_channel_starboard! 173, lateral_preferred_channel_port! 174, safe_water! 180, special_purpose! 191, general! 192; "
     "Seamark:buoy_cardinal:category= north! 141, east! 142, south! 143, west! 144; "
     "Seamark:buoy_lateral:category= port! 171, starboard! 172, preferred_channel_starboard! 173, preferred_channel_port! 174; "
     "Seamark:type= beacon_installation! 50, buoy_installation! 150, beacon_isolated_danger! 60, buoy_isolated_danger! 160, beacon_safe_water! 80, buoy_safe_water! 180, beacon_special_purpose! 91, buoy_special_purpose! 191, beacon_general! 92, buoy_general! 192",
     10001, "6:30001"},
    {159, "", "", 10001, ""},
};
// clang-format on

struct Ausnahme { int von, bis; int32_t wert; };

// Parsed form of a row. Index 0 and any number without a row keep these defaults: empty text,
// scale 10001 and no exceptions.
struct Kategorie {
    QString text;
    int32_t masstab = 10001;
    std::vector<Ausnahme> ausnahmen;
};

// werte lists entries in category order, then in key order within the row, then in value order
// within the key. So two rows with the same key and value both appear, the lower category first.
struct Daten {
    std::array<Kategorie, 160> kat;
    std::vector<OsmWertEintrag> werte;
};

// Splits, trims each piece and drops empty ones. Empty text therefore gives an empty list, and
// doubled spaces or a trailing separator add nothing. For example, "Highway= road 1" split on ';'
// is one piece, and its value part split on ' ' gives "road" and "1".
QByteArrayList teile(const QByteArray& s, char trenner)
{
    QByteArrayList out;
    for (const QByteArray& t : s.split(trenner)) {
        const QByteArray u = t.trimmed();
        if (!u.isEmpty())
            out.append(u);
    }
    return out;
}

// Function-local static, so the table is parsed once on the first call; all callers then share the
// same Daten for the program's lifetime.
const Daten& daten()
{
    static const Daten d = [] {
        Daten d;
        for (const Zeile& z : Tabelle) {
            // Rows are matched to slots by nr, not by their position in Tabelle.
            Kategorie& k = d.kat[std::size_t(z.nr)];
            k.text = QString::fromUtf8(z.text);
            k.masstab = z.masstab;
            // Each "subtypes:value" part gives one Ausnahme per comma piece. "1,4-6:50001" gives
            // two: 1..1 and 4..6, both 50001.
            for (const QByteArray& a : teile(z.ausnahmen, ';')) {
                const qsizetype dp = a.indexOf(':');
                const int32_t wert = a.mid(dp + 1).toInt();
                for (const QByteArray& b : teile(a.left(dp), ',')) {
                    // A piece without '-' is a single subtype, so "4" becomes 4..4 and "4-6"
                    // becomes 4..6.
                    const qsizetype strich = b.indexOf('-');
                    const int von = (strich < 0 ? b : b.left(strich)).toInt();
                    const int bis = strich < 0 ? von : b.mid(strich + 1).toInt();
                    k.ausnahmen.push_back({von, bis, wert});
                }
            }
            // The key is everything before '=', trimmed, so keys may contain ':' as in
            // "Piste:difficulty" or "Seamark:type".
            for (const QByteArray& s : teile(z.werte, ';')) {
                const qsizetype gl = s.indexOf('=');
                const QByteArray schluessel = s.left(gl).trimmed();
                // Each comma part is "value subtype", with the two separated by spaces.
                for (const QByteArray& e : teile(s.mid(gl + 1), ',')) {
                    const QByteArrayList wt = teile(e, ' ');
                    OsmWertEintrag w;
                    w.schluessel = schluessel;
                    // QList::value returns an empty QByteArray when the part has no words, rather
                    // than reading out of range.
                    w.wert = wt.value(0);
                    // The '!' is removed, so wert holds the bare text and voll records that it is
                    // compared whole: "motorway!" becomes "motorway" with voll true.
                    if (w.wert.endsWith('!')) {
                        w.voll = true;
                        w.wert.chop(1);
                    }
                    w.kategorie = z.nr;
                    // "-" becomes -1, the mark for "leave the subtype unchanged". Any other text
                    // goes through toInt, so a missing subtype gives 0, which is the same as the
                    // explicit "embassy 0".
                    w.subtyp = wt.value(1) == "-" ? -1 : wt.value(1).toInt();
                    d.werte.push_back(w);
                }
            }
        }
        return d;
    }();
    return d;
}

} // namespace

// Categories outside 1..OsmKategorienMax get 10001, the same value as a row with no exceptions.
int32_t osmmaxmasstab(int32_t kategorie, int32_t subtyp, int32_t spannung, int32_t masstabMin)
{
    if (kategorie < 1 || kategorie > OsmKategorienMax)
        return 10001;
    // Category 62 ignores the table and decides by voltage, but only when masstabMin is above
    // 1000000; at or below that, it is always 20001. With masstabMin 2000000: spannung 150000
    // gives 200001, and 220000 gives 500001. 380000 gives masstabMin + 1, i.e. 2000001, with
    // INT32_MAX kept as it is so the addition cannot overflow. A spannung of 0, or a band not
    // listed, falls to 20001.
    if (kategorie == 62) {
        if (masstabMin <= 1000000)
            return 20001;
        if (spannung >= 100000 && spannung <= 199999)
            return 200001;
        if (spannung >= 200000 && spannung <= 299999)
            return 500001;
        if (spannung >= 300000 && spannung <= 9999999)
            return masstabMin == INT32_MAX ? INT32_MAX : masstabMin + 1;
        return 20001;
    }
    int32_t s = subtyp;
    switch (kategorie) {
    // For these categories a subtype above 100 is looked up 100 lower, so that both members of
    // such a pair share their exceptions. For category 158, subtype 106 is looked up as 6 and
    // matches "6:30001". A subtype of exactly 100 is left alone.
    case 19: case 39: case 41: case 46: case 154: case 158:
        if (s > 100)
            s -= 100;
        break;
    default:
        break;
    }
    const Kategorie& k = daten().kat[std::size_t(kategorie)];
    // First matching exception in row order, else the row's default. For category 141: subtype 8
    // matches "8:1000001" and gives 1000001, while subtype 7 matches none and gives 10001.
    for (const Ausnahme& a : k.ausnahmen)
        if (s >= a.von && s <= a.bis)
            return a.wert;
    return k.masstab;
}

// Takes voltage and masstabMin from the state, so only category 62 depends on them.
int32_t osmmaxmasstab(int32_t kategorie, int32_t subtyp, const TOsmObjektZustand& z)
{
    return osmmaxmasstab(kategorie, subtyp, z.Spannung, z.MasstabMin);
}

// Empty both for numbers out of range and for unused categories whose text is empty.
QString osmkategorietext(int kategorie)
{
    if (kategorie < 1 || kategorie > OsmKategorienMax)
        return {};
    return daten().kat[std::size_t(kategorie)].text;
}

// Built once. The ranges stay text here and are not checked against the table; some numbers, such
// as 30-38, 50, 56 and 60, are in no group.
const std::vector<OsmKategorieGruppe>& osmkategoriegruppen()
{
    static const std::vector<OsmKategorieGruppe> g = {
        {"Verkehr", "1-29"},
        {"Bahn", "40-49"},
        {"Luft", "51-55"},
        {"Wintersport", "57-59"},
        {"Energie", "61-65"},
        {"Einrichtungen", "80-99,118,121-123,133,134"},
        {"Gesch\xc3\xa4" "fte", "100-117"},
        {"Land", "125-132"},
        {"Weitere", "39,71-79,135-145"},
        {"Gew\xc3\xa4sser", "150-158"},
    };
    return g;
}

// A reference into the static Daten, valid for the program's lifetime; the first call parses the
// table if no other function has.
const std::vector<OsmWertEintrag>& osmwerteintraege()
{
    return daten().werte;
}

} // namespace osm
