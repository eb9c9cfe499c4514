// The station's time stamps.
#include "forms/clock_text.h"
#include "forms/number_form.h"
#include "station/station.h"
#include "tnc/transmit.h"

namespace zolt {

void refreshStamps(Station& s) {
    auto t = s.io.clock().civil();
    long day = t.day;
    long hour = t.hour;
    if (!s.cfg.clockZulu && s.cfg.hfBand) {
        // HF stamps are in UTC whatever the PC clock keeps; the day is not checked against
        // the month.
        hour = static_cast<long>(basicInt(t.hour - s.cfg.timeZone));
        if (hour < 0) {
            hour += 24;
            day -= 1;
        } else if (hour >= 24) {
            hour -= 24;
            day += 1;
        }
    }
    auto& op = s.op;
    op.dayHourMin = dayHourMinText(day, hour, t.minute);
    op.rxStamp = op.dayHourMin + " ";
    if (!s.cfg.clockZulu)
        op.ownStamp = "@" + op.dayHourMin + "/";
    else if (s.tnc.newStampFormat)
        op.ownStamp = "@" + op.dayHourMin + "z";
    else
        op.ownStamp = "z" + op.dayHourMin + "/";
}

}  // namespace zolt
