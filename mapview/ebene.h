#pragma once
// A layer of the map and the one list of layers the redraw walks.
//
// A layer is one object per kind of map content (the graticule, the UTM
// grid, the pictures, the working files, the chart, OSM, the weather, the
// current and wind grids, AIS, the own ship, the video symbol, the search
// mark, the measurement). It names the places of the redraw where it draws
// (`plaetze`), draws there (`zeichne`), and answers hover and click for what
// its last screen redraw left on the picture. Its passes (`Durchgang`) are a
// table: place, condition, painter. Each subsystem registers its layers once
// at start (`kartenebenen().registriere`); the redraw walks the places in the order
// of `Platz` and, at each place, the layers there in the order they were
// registered.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform { class Canvas; }

namespace mapview {

// The places of a full redraw, in the order the redraw reaches them. Before
// the first drawing place the picture is filled with the background; at the
// places marked "set-up" the redraw sets pen, brush and font again first.
enum class Platz : uint8_t {
    Zuruecksetzen, // before the picture: highlights of the info windows go, timers of the last picture stop
    Vergessen,     // overlays drawn over the last picture forget it (own ship, video symbol)
    Leeren,        // after the background fill: the kernels empty their hit lists
    Wasser,        // coast and sea
    Grundflaechen, // chart base areas (the chart also chooses its cells here)
    Bilder,        // set-up; raster pictures of levels 1..3
    Hafenflaechen, // chart depth areas over the level-2 pictures
    Bilder3,       // level-3 pictures once more, over the chart's depth areas
    Flaechen,      // chart areas
    OsmFlaechen,   // OSM areas
    Gradnetz,      // set-up (lines); graticule
    Gitter,        // UTM/MGRS grid
    Linien,        // set-up (lines); chart lines
    OsmLinien,     // OSM lines
    Route,         // the route
    Tracks,        // the tracks
    Spur,          // the own ship's trail
    Editroute,     // the route being edited
    OsmPunkte,     // OSM points
    OsmRahmen,     // OSM frames
    Strom,         // current grid
    Wind,          // wind grid
    Punkte,        // chart points or soundings
    Poi,           // points of interest
    Info,          // info points
    Foto,          // photos
    Videopunkte,   // videos
    Editpunkt,     // the waypoint being edited
    Wetter,        // weather stations
    Ais,           // AIS targets
    Marke,         // the search and centre mark
    Ziel,          // the target symbol
    Kartenrand,    // set-up (border); the border band with the graticule ticks
    Messung,       // the measured legs
    Schiff,        // screen only, after the picture: the own ship (inverted)
    Videosymbol,   // screen only: the moving video symbol
    Anzahl
};

// One pass of a layer: at a place, under a condition, one painter.
struct Durchgang {
    const char* name;  // what it draws (diagnostics and tests)
    Platz platz;
    bool (*bedingung)(); // the layer's switches for this pass; null: always
    std::function<void(platform::Canvas&)> maler;
};

class Ebene {
public:
    // `name` is the layer's own: a layer registered again under the same
    // name replaces the earlier one.
    Ebene(const char* name, std::vector<Durchgang> durchgaenge)
        : name_(name), durchgaenge_(std::move(durchgaenge))
    {
    }
    virtual ~Ebene() = default;
    const char* name() const { return name_; }
    const std::vector<Durchgang>& durchgaenge() const { return durchgaenge_; }
    // The last place it draws at (its height in the picture).
    Platz oberster() const;

    // Hover: the hint of what the last screen redraw drew at a pixel; empty
    // when it has nothing there.
    virtual QString hinweis(int32_t, int32_t) { return {}; }
    // Click: the index of what it has at a pixel (0 none), and the window
    // that shows that index (the click pixel may be moved to the object).
    virtual int32_t treffer(int32_t, int32_t) { return 0; }
    virtual void zeige(int32_t, int32_t&, int32_t&) {}
    // Depth: the water depth the layer holds at a position in decimetres
    // (65535 land, above 100000 none); false when it holds no depths.
    virtual bool wassertiefe(double, double, double&) { return false; }

private:
    const char* name_;
    std::vector<Durchgang> durchgaenge_;
};

class Ebenenliste {
public:
    // Registers a layer; one of the same name is replaced in its place.
    void registriere(std::shared_ptr<Ebene> ebene);
    // Removes the layer of that name (tests).
    void entferne(const char* name);
    // Runs the passes at one place: layer by layer in their order, each
    // layer's passes there in its own order, each under its condition.
    void zeichneAn(platform::Canvas& c, Platz platz) const;
    // The layers that answer hover and click, from the top of the picture
    // down (by the last place each draws at; at the same place, the later
    // registered first).
    std::vector<Ebene*> vonOben() const;
    // The water depth at a position from the first layer that holds depths
    // (decimetres, 65535 land); 200000 (none) when no layer does.
    double wassertiefe(double lat, double lon) const;
    // The registered layers (tests save and restore them).
    const std::vector<std::shared_ptr<Ebene>>& alle() const { return liste_; }
    void setzeAlle(std::vector<std::shared_ptr<Ebene>> liste) { liste_ = std::move(liste); }

private:
    std::vector<std::shared_ptr<Ebene>> liste_;
};

// The one list of the program.
Ebenenliste& kartenebenen();

} // namespace mapview
