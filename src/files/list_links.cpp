/*
 * Forwards to the station's traffic state and the list screens; the index is stored as given, so
 * callers keep it within 0..23.
 */
#include "files/list_links.h"

#include "lists/list_screens.h"
#include "station/station.h"

namespace zolt {

int mailRingIndex(const Station& s) {
    return s.traffic.mailIndex;
}
void setMailRingIndex(Station& s, int index) {
    s.traffic.mailIndex = index;
}
void clearDxMail(Station& s) {}
void showLatestAfterLoad(Station& s) {
    showLatest(s);
}

}  // namespace zolt
