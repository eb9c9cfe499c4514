#include "lists/status_rows.h"

#include "core/station.h"

namespace zolt {
void drawStatusRows(Station& s) {}
void showSetupSummary(Station& s) {}
}  // namespace zolt
