#include "lists/list_screens.h"

#include "core/station.h"

namespace zolt {
void showListLine(Station& s, const std::string& line, std::string_view kind, int first) {}
}  // namespace zolt
