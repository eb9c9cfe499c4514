#include "app/main_loop.h"

#include <algorithm>

#include "app/keyboard.h"
#include "map/area_hint.h"
#include "df/bearing_entry.h"
#include "df/df_reader.h"
#include "dx/dx_cluster.h"
#include "files/logs.h"
#include "lists/station_select.h"
#include "lists/status_rows.h"
#include "lists/table_ops.h"
#include "objects/net_control.h"
#include "paths/channel_load.h"
#include "sensors/gps.h"
#include "sensors/nmea_decode.h"
#include "sensors/streets.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/gate_link.h"
#include "tnc/receive.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"
#include "traffic/mail.h"
#include "traffic/messages.h"
#include "traffic/queries.h"
#include "weather/wx_station.h"

namespace zolt {

void periodicJob(Station& s) {
    double now = s.now();
    s.tm.periodicJobTime = now;
    refreshStamps(s);
    s.io.rng().seed(now);
    if (s.cfg.dxMode && elapsed(now, s.tm.lastRxTime, 6)) dxIdleStep(s);
    if (netControlActive(s)) netControlStep(s);
    if (currentHourSlotLabel(s) != s.io.clock().civil().hour) {
        startHourSlot(s);
        mailTimeTick(s);
        cancelOldBearing(s);
    }
    if (s.op.alarmFired) {
        // The position alarm sounds even when the operator silenced the tones.
        for (int i = 0; i < 10; ++i) {
            s.io.speaker().tone(2000, 1);
            pause(s, 0.1);
        }
        if (s.op.alarmIndex != s.op.positIndex && s.op.alarmIndex >= 0) {
            s.op.positIndex = s.op.alarmIndex;
            gotoStation(s);
        }
    }
    if (s.cfg.screenSaverOn && elapsed(s.now(), s.tm.lastKeyTime, 300)) {
        s.gfx().cls();
        s.gfx().print("ScrnSaved...");
    }
    transmitJob(s);
    drawStatusRows(s);
    queryStep(s);
    s.op.bandFactor = s.cfg.hfBand ? 2 : 1;
    delayedAckStep(s);
    if (s.files.logFlushRequested) {
        s.files.logFlushRequested = false;
        s.files.forceLogs = false;
        flushBeaconLog(s);
    }
    if (elapsed(s.now(), s.tm.channelLoadTime, 15)) measureChannelLoad(s);
    if (!s.sw.fadeOn && elapsed(s.now(), s.tm.fadeOffTime, 3600)) s.sw.fadeOn = true;
}

bool mainLoopPass(Station& s) {
    bool busy = false;
    s.io.pump();
    s.op.errNum = 0;
    double now = s.now();
    if (elapsed(now, s.tm.periodicJobTime, 5)) {
        periodicJob(s);
        busy = true;
    }
    if (s.tm.fixPendingTime != 0 && elapsed(s.now(), s.tm.fixPendingTime, 2)) {
        completeHeldFix(s);
        busy = true;
    }
    if (s.cfg.tncPresent) s.tncPort().waiting();  // a lost link is noticed and tried again
    // A TNC whose link came back has lost its settings (a restarted TNC or modem).
    if (tncLinkRestored(s)) {
        initTnc(s);
        showLinkState(s);
        busy = true;
    }
    if (s.cfg.tncPresent && s.cfg.portMode == "TNC" &&
        (framesHeld(s) || s.tncPort().waiting() > 9)) {
        receivePackets(s);
        busy = true;
    }
    if (s.gate && gateStep(s)) busy = true;
    showLinkNotices(s);
    if (s.io.keys().hasKey() || s.io.keys().hasMouse()) {
        keyboardStep(s);
        busy = true;
    }
    offerAreaMaps(s);
    now = s.now();
    if (s.cfg.gpsOn) {
        if (s.auxPort().waiting() > 40 && elapsed(now, s.tm.auxReadTime, s.cfg.refreshPeriod)) {
            readGpsPort(s);
            busy = true;
        }
    } else if (s.cfg.streetsOut) {
        if (elapsed(now, s.tm.auxReadTime, s.cfg.refreshPeriod)) {
            writeStreetsFile(s);
            s.tm.auxReadTime = now;
        }
    } else if (s.cfg.hspOn) {
        hspToggle(s);
    } else if (s.cfg.wxOn || s.cfg.dfOn != 0) {
        if (s.auxPort().waiting() > 1 && elapsed(now, s.tm.sensorPollTime, s.cfg.refreshPeriod)) {
            if (s.cfg.wxOn)
                readWeatherStation(s);
            else
                readDirectionFinder(s);
            s.op.positIndex = 0;
            storeOwnFix(s);
            busy = true;
        }
    }
    return busy;
}

double secondsUntilDue(Station& s) {
    const double now = s.now();
    // At most a second: a check of the loop that no timer here knows of waits no longer.
    double next = 1;
    auto due = [&](double since, double period) {
        // The loop's tests are "more than period since", so the moment after it; a reading
        // later in the day than the clock (midnight) is due at once.
        double left = now < since ? 0 : since + period - now + 1e-3;
        next = std::min(next, std::max(left, 0.0));
    };
    due(s.tm.periodicJobTime, 5);
    if (s.tm.fixPendingTime != 0) due(s.tm.fixPendingTime, 2);
    if (s.cfg.gpsOn) {
        if (s.auxPort().waiting() > 40) due(s.tm.auxReadTime, s.cfg.refreshPeriod);
    } else if (s.cfg.streetsOut) {
        due(s.tm.auxReadTime, s.cfg.refreshPeriod);
    } else if (!s.cfg.hspOn && (s.cfg.wxOn || s.cfg.dfOn != 0)) {
        if (s.auxPort().waiting() > 1) due(s.tm.sensorPollTime, s.cfg.refreshPeriod);
    }
    // Everything else comes as input: characters from the ports, keys, window events.
    return next;
}

void mainLoop(Station& s) {
    for (;;) {
        // Nothing to do: sleep until input arrives or the next timer is due.
        if (!mainLoopPass(s)) s.io.idle(secondsUntilDue(s), true, true);
    }
}

}  // namespace zolt
