#pragma once
// The label table: place names with their positions and the largest view that shows them.
#include <string>
#include <vector>

#include "mapgen/map_file.h"

namespace mapgen {

struct LabelTable {
    std::vector<Label> labels;  // in the table's order, most important first
    std::vector<std::string> problems;
};

// Lines "name,latitude,longitude west,largest range"; blank lines and lines starting with
// "#" are skipped. Names the station could not read back are reported, not kept.
LabelTable parseLabels(const std::string& text);

// Why a name cannot be a label, or empty when it can.
std::string labelNameProblem(const std::string& name);

}  // namespace mapgen
