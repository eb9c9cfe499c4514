// A TopoJSON topology or GeoJSON document as the map generator reads its vector sources:
// either a topology whose shapes use only the arcs it has, or an error naming what is wrong
// with the document (a SourceError, or a JSON type error, which reading the file turns into
// one).
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "mapgen/topology.h"

using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(mapgen_topology) {
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) return;
    try {
        mapgen::Topology t = mapgen::readSource(doc);
        for (const auto& [name, shapes] : t.objects)
            for (const auto& s : shapes)
                for (int a : s.arcs)
                    require(a >= 0 && a < static_cast<int>(t.arcs.size()), "arcs that exist");
    } catch (const mapgen::SourceError&) {
    } catch (const nlohmann::json::exception&) {
    }
}
