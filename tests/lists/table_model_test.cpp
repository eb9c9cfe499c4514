// The table operations against a plain model of the tables: arrays of padded lines, moved
// one slot at a time exactly as the operations are described, over long random sequences.
// Whatever the storage underneath, the lines, their order, the counts and the indices the
// screens and files see must be the model's after every step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/backup.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

struct Model {
    std::array<std::string, 81> latest, header, posit, all;
    // First index is the hour slot, second the line in latest. Column 0 of a slot holds the hour
    // itself, not a count. Slots 1 to 23 stay in use, 24 is filled only while the oldest is being
    // dropped, and 25 is read as the empty source for 24.
    std::array<std::array<int, 80>, 26> heard{};
    std::array<float, 81> marked{};
    std::array<double, 80> xmitTime{}, xmitInterval{};
    int latestCount = 0, positCount = 0, allCount = 0, hourCount = 0;
    // Indices into the tables, with -1 for none. The first two are the results of the last find or
    // add; the other three point into posit and have to follow their entry when lines move.
    int latestIndex = -1, positIndex = -1, tracked = -1, alarm = -1, hooked = -1;
    // Set by appendAll and not cleared anywhere in the model, so once both sides have raised it
    // the comparison holds from then on.
    bool logFlush = false;
    std::string logMark;

    Model() {
        for (auto* t : {&latest, &all}) t->fill(std::string(120, ' '));
        for (auto* t : {&header, &posit}) t->fill(std::string(80, ' '));
        xmitInterval.fill(0);
    }

    // Lays out a line as key in columns 0 to 9, stamp from 10 and text from 17, then pads or cuts
    // it to width. The resize after each part keeps the columns fixed: key "X1ZQ" with stamp
    // "020715 " puts the digits in 10 to 15 and a blank in 16, whatever the call's length.
    static std::string keyed(const std::string& key, const std::string& stamp,
                             const std::string& rest, size_t width) {
        std::string l = key.substr(0, 10);
        l.resize(10, ' ');
        l += stamp;
        l.resize(17, ' ');
        l += rest;
        l.resize(width, ' ');
        return l;
    }

    void findLatest(const std::string& key) {
        latestIndex = -1;
        for (int i = 0; i <= latestCount; ++i)
            if (latest[i].compare(0, 10, key, 0, 10) == 0) {
                latestIndex = i;
                return;
            }
    }
    // Entries first+1..last each move down one; header while DX mode is off, HEARD slots 1..
    void shiftLatest(int first, int last, bool dx) {
        // Going upward reads each entry before it is overwritten. Entry last is copied but not
        // cleared, so callers deal with that slot themselves.
        for (int i = first; i < last; ++i) {
            latest[i] = latest[i + 1];
            if (!dx) header[i] = header[i + 1];
            for (int h = 1; h <= hourCount; ++h) heard[h][i] = heard[h][i + 1];
        }
    }
    void addLatest(const std::string& key, const std::string& stamp, bool dxUser, bool dx) {
        if (++latestCount >= 79) {
            latestCount = 78;
            shiftLatest(1, 79, dx);
        }
        latest[latestCount] = keyed(key, stamp, dxUser ? "DXcluster user" : "NEW", 120);
        // Clears the column in every slot, not just those up to hourCount, so a new station starts
        // without counts from a former holder of the line.
        for (auto& slot : heard) slot[latestCount] = 0;
        latestIndex = latestCount;
    }
    // Works on the line last found. An index of -1, 0 or past the count changes nothing, which
    // protects the own line. latestIndex keeps its value afterwards and so points at the entry
    // that moved into the gap, or one past the end.
    void deleteLatest(bool dx) {
        int k = latestIndex;
        if (k < 1 || k > latestCount) return;
        shiftLatest(k, latestCount, dx);
        latest[latestCount].assign(120, ' ');
        for (auto& slot : heard) slot[latestCount] = 0;
        --latestCount;
    }
    // Adds to the current hour slot and stops at 99. Before any hour has been started this is slot
    // 0.
    void countHeard(int i) {
        if (i < 1 || i >= 80) return;
        if (heard[hourCount][i] < 99) ++heard[hourCount][i];
    }
    // Opens the next slot and stores the hour in its column 0; counts already in that slot's other
    // columns are left. When 23 slots are in use the new one is 24, so slots 2 to 24 move down
    // one, slot 24 is zeroed and the new hour ends up in slot 23. Just columns 0 to latestCount
    // take part.
    void startHourSlot(int hour) {
        heard[++hourCount][0] = hour;
        if (hourCount > 23) {
            for (int h = 1; h <= hourCount && h < 25; ++h)
                for (int i = 0; i <= latestCount; ++i) heard[h][i] = heard[h + 1][i];
            for (int i = 0; i <= latestCount; ++i) heard[hourCount][i] = 0;
            --hourCount;
        }
    }
    void findPosit(const std::string& key) {
        positIndex = -1;
        for (int i = 0; i <= positCount; ++i)
            if (posit[i].compare(0, 10, key, 0, 10) == 0) {
                positIndex = i;
                return;
            }
    }
    void removePosit(int k) {
        if (k < 1 || k > positCount) return;
        --positCount;
        for (int i = k; i <= positCount; ++i) {
            posit[i] = posit[i + 1];
            marked[i] = marked[i + 1];
            xmitTime[i] = xmitTime[i + 1];
            xmitInterval[i] = xmitInterval[i + 1];
        }
        int last = positCount + 1;
        posit[last].assign(80, ' ');
        marked[last] = 0;
        xmitTime[last] = 0;
        xmitInterval[last] = 8;
        for (int* idx : {&tracked, &alarm, &hooked})
            if (*idx > k) --*idx;
    }
    void addPosit(const std::string& key, const std::string& stamp) {
        // With 78 entries present the count becomes 79 and removePosit(1) brings it back to 78, so
        // the oldest line goes and the new one takes slot 78. Using removePosit here also moves
        // the shared indices down.
        if (++positCount >= 79) {
            positCount = 79;
            removePosit(1);
        }
        posit[positCount] = keyed(key, stamp, "@******/0000.00N/00000.00W/000/000", 80);
        marked[positCount] = 0;
        xmitTime[positCount] = 0;
        xmitInterval[positCount] = 8;
        positIndex = positCount;
    }
    void appendAll(const std::string& line) {
        if (++allCount >= 80) {
            if (logMark.find_first_not_of(' ') == std::string::npos || logMark == all[1] ||
                logMark == all[2])
                logFlush = true;
            allCount = 79;
            for (int i = 1; i < 79; ++i) all[i] = all[i + 1];
        }
        all[allCount] = line.substr(0, 120);
        all[allCount].resize(120, ' ');
    }
    // Keeps an index on its entry when lines p and q change places; an index on neither is left
    // alone.
    static void swapIdx(int& idx, int p, int q) {
        if (idx == p)
            idx = q;
        else if (idx == q)
            idx = p;
    }
    void orderLists(bool dx) {
        for (int p = 1; p <= latestCount; ++p)
            for (int q = p + 1; q <= latestCount; ++q) {
                if (latest[q].compare(10, 6, latest[p], 10, 6) >= 0) continue;
                std::swap(latest[p], latest[q]);
                if (!dx) std::swap(header[p], header[q]);
                // Starts at slot 0, unlike the shift above, which leaves slot 0 where it is.
                for (int h = 0; h <= hourCount; ++h) std::swap(heard[h][p], heard[h][q]);
            }
        for (int p = 1; p <= positCount; ++p)
            for (int q = p + 1; q <= positCount; ++q) {
                if (posit[q].compare(10, 6, posit[p], 10, 6) >= 0) continue;
                std::swap(posit[p], posit[q]);
                std::swap(marked[p], marked[q]);
                std::swap(xmitTime[p], xmitTime[q]);
                std::swap(xmitInterval[p], xmitInterval[q]);
                // Tracked and alarm follow their entries through the sort; hooked does not and
                // keeps its number.
                swapIdx(tracked, p, q);
                swapIdx(alarm, p, q);
            }
    }
    // Blanks the used lines before the counts are zeroed, since the loops depend on them. Headers,
    // transmit times and intervals, the hooked index and the text in all stay as they were.
    void clearLists() {
        for (int i = 1; i <= latestCount; ++i) {
            latest[i].assign(120, ' ');
            for (int h = 1; h <= hourCount; ++h) heard[h][i] = 0;
        }
        latestCount = 0;
        for (int i = 1; i <= positCount; ++i) {
            posit[i].assign(80, ' ');
            marked[i] = 0;
        }
        positCount = 0;
        tracked = alarm = -1;
        allCount = 0;
        hourCount = 0;
    }
    // A backup of "l", "p" and "a" records: Load replaces the lists, Append adds to them
    // (a plain Load when either list is empty); limits 78, 78 and 48; "+" objects become "*".
    void load(const std::vector<std::string>& l, const std::vector<std::string>& p,
              const std::vector<std::string>& a, bool append) {
        if (positCount < 1 || latestCount < 1) append = false;
        if (!append) {
            // Headers are cleared here because the backup has none and the old ones would belong
            // to other stations. The old lines themselves stay in place above the new counts.
            for (int i = 1; i <= latestCount; ++i) header[i].assign(80, ' ');
            latestCount = positCount = allCount = hourCount = 0;
        }
        for (const auto& r : l) {
            if (latestCount >= 78) continue;
            latest[++latestCount] = r;
            latest[latestCount].resize(120, ' ');
            // A first record whose leading nine characters match the own line is dropped by
            // setting the count back, and the next record overwrites slot 1. When appending, the
            // count is already 2 or more here, so such a record is kept.
            if (latestCount == 1 && latest[1].compare(0, 9, latest[0], 0, 9) == 0)
                latestCount = 0;
        }
        for (const auto& r : p) {
            if (positCount >= 78) continue;
            posit[++positCount] = r;
            posit[positCount].resize(80, ' ');
            // Column 17 is the first character of the text, right after key and stamp.
            if (posit[positCount][17] == '+') posit[positCount][17] = '*';
        }
        for (const auto& r : a) {
            // Appending to a list that already has 48 or more lines adds none, even though
            // appendAll lets it grow to 79.
            if (allCount >= 48) continue;
            all[++allCount] = r;
            all[allCount].resize(120, ' ');
        }
    }
};

// Runs each random operation on the station and on the model with the same arguments, then
// compares the two. The members depend on their order: s refers into ts, so ts has to be declared
// first.
struct TableModel : ::testing::TestWithParam<unsigned> {
    TestStation ts;
    Station& s = ts.st();
    Model m;
    std::mt19937 rng{GetParam()};
    std::vector<std::string> calls;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Gives the key form of a call, the same one the station uses for its lines, so that lookups
    // on both sides compare like with like.
    std::string key(int i) { return stationKey(calls[static_cast<size_t>(i)]); }
    std::string anyKey() { return key(pick(0, static_cast<int>(calls.size()) - 1)); }

    void SetUp() override {
        // More calls than either table holds, so both fill and drop; "N0ME" is the own call.
        calls.push_back("N0ME");
        for (int i = 1; i < 130; ++i) calls.push_back("X" + std::to_string(i) + "ZQ");
        for (int i = 0; i < 8; ++i) calls.push_back("Y" + std::to_string(i) + "K-" + std::to_string(i));
        s.tab.LatestList.set(0, padTo("N0ME      201200 >ZOLT on line", 120));
        s.tab.PositList.set(0, padTo("N0ME      201200 @201200/4903.50N/07201.75W-", 80));
        m.latest[0] = s.tab.LatestList.line(0);
        m.posit[0] = s.tab.PositList.line(0);
        // Slots the station leaves empty are filled with blanks at full width, as the model's are.
        // Otherwise a shift that brings in an unused slot would give an empty string on one side
        // and a blank line on the other.
        for (int i = 0; i <= 80; ++i) {
            if (s.tab.LatestList.line(i).empty()) s.tab.LatestList.set(i, spaces(120));
            if (s.tab.AllList[i].empty()) s.tab.AllList[i] = spaces(120);
            if (s.tab.PositList.line(i).empty()) s.tab.PositList.set(i, spaces(80));
            if (s.tab.HeaderList[i].empty()) s.tab.HeaderList[i] = spaces(80);
        }
        // The model takes its starting values from the station instead of assuming them, so only
        // what the operations change can make a difference.
        for (int i = 0; i <= 80; ++i) m.marked[i] = s.tab.positMarked[i];
        for (int i = 0; i < 80; ++i) {
            m.xmitTime[i] = s.tab.positXmitTime[i];
            m.xmitInterval[i] = s.tab.positXmitInterval[i];
        }
        m.latestIndex = s.op.latestIndex;
        m.positIndex = s.op.positIndex;
        m.tracked = s.op.trackedIndex;
        m.alarm = s.op.alarmIndex;
        m.hooked = s.op.hookedIndex;
        m.logMark = s.tab.logMark;
    }

    // Seven characters, two digits each for three numbers and a blank, which with the terminator
    // just fill the buffer. The narrow first range lets stamps repeat, so the sort also meets
    // ties.
    std::string stamp() {
        char b[8];
        std::snprintf(b, sizeof b, "%02d%02d%02d ", pick(1, 3), pick(0, 23), pick(0, 59));
        return b;
    }

    // One step of the decoder's sort: find the station, add it when new, write its header,
    // count it, store a text; or one of the commands and file operations.
    std::string step() {
        // The model has no mode of its own; it is told the station's current one at each step.
        bool dx = s.cfg.dxMode;
        std::string st = stamp();
        // The station's add functions take no stamp argument, while the model is handed st
        // directly, so both must be given the same one before anything is added.
        s.op.rxStamp = st;
        // Loads and clears are rare, so the tables fill and drop between them.
        int op = pick(0, 99);
        // Value 86 clears the lists and 90 to 94 load a backup, and each is kept one time in
        // forty. Over 20000 steps that leaves about 5 clears and 25 loads, with long stretches in
        // between for the tables to reach their limits.
        if (op >= 86 && op < 95 && op != 88 && op != 89 && pick(0, 39) != 0) op = pick(0, 49);
        if (op < 30) {  // a packet from a station: find, add when new, header, heard, text
            std::string k = anyKey();
            findLatest(s, k);
            m.findLatest(k);
            if (m.latestIndex < 0) {
                bool dxUser = pick(0, 9) == 0;
                addLatest(s, k, dxUser ? "DX" : "");
                m.addLatest(k, st, dxUser, dx);
            }
            int i = m.latestIndex;
            // Stops before writing to a line the two sides disagree on. The differing index is
            // then caught by the comparison that follows the step.
            if (s.op.latestIndex != i) return "find/add latest " + k;
            if (!dx) {
                std::string h = padTo(rtrim(k) + ">ZOLT,RELAY*:", 80);
                s.tab.HeaderList[i] = h;
                m.header[i] = h;
            }
            // The own line gets neither counts nor text from packets.
            if (i > 0) {
                countHeard(s, i);
                m.countHeard(i);
                std::string text = ">text " + std::to_string(pick(0, 5));
                // Written through edit so that the key index is kept current; a plain write would
                // show up in looseLines and fail the index check.
                s.tab.LatestList.edit(
                    i, [&](std::string& l) { writeKeyedLine(l, k, st, text, kLatestLen); });
                m.latest[i] = Model::keyed(k, st, text, 120);
            }
            return "packet " + k;
        }
        if (op < 50) {  // a position: find, add when new, store the line
            std::string k = anyKey();
            findPosit(s, k);
            m.findPosit(k);
            if (m.positIndex < 0) {
                addPosit(s, k);
                m.addPosit(k, st);
            }
            int i = m.positIndex;
            if (s.op.positIndex != i) return "find/add posit " + k;
            if (i > 0 && pick(0, 1)) {
                std::string line = Model::keyed(k, st, pick(0, 3) ? "@201200z4903.50N/07201.75W>"
                                                                  : "+******/4903.50N/07201.75W/",
                                                80);
                s.tab.PositList.set(i, line);
                notePositLine(s.tab, i);
                m.posit[i] = line;
            }
            if (i > 0 && pick(0, 9) == 0) s.tab.positMarked[i] = m.marked[i] = -1;
            if (i > 0 && pick(0, 9) == 0) {
                s.tab.positXmitTime[i] = m.xmitTime[i] = 1000 + i;
                s.tab.positXmitInterval[i] = m.xmitInterval[i] = 8 + i;
            }
            return "posit " + k;
        }
        if (op < 62) {
            std::string line = m.latest[pick(0, m.latestCount)];
            // One line in five is not taken from a station, so the list also gets lines without a
            // call in front.
            if (pick(0, 4) == 0) line = "*** a line of the message functions " + st;
            appendAll(s, line);
            m.appendAll(line);
            return "appendAll";
        }
        if (op < 67) {
            // Reaches one past either end, so -1, 0 and count + 1 are tried as well as real
            // entries.
            int k = pick(-1, m.latestCount + 1);
            s.op.latestIndex = m.latestIndex = k;
            deleteLatest(s);
            m.deleteLatest(dx);
            return "deleteLatest " + std::to_string(k);
        }
        if (op < 72) {
            int k = pick(-1, m.positCount + 1);
            removePosit(s, k);
            m.removePosit(k);
            return "removePosit " + std::to_string(k);
        }
        if (op < 77) {  // the operator's indices into PositList
            // Gives the shared indices real positions, and now and then none, so that removals,
            // drops and sorts have something to move.
            int k = pick(-1, m.positCount);
            int which = pick(0, 2);
            (which == 0 ? s.op.trackedIndex : which == 1 ? s.op.alarmIndex : s.op.hookedIndex) = k;
            (which == 0 ? m.tracked : which == 1 ? m.alarm : m.hooked) = k;
            return "index";
        }
        if (op < 82) {
            int h = pick(0, 23);
            startHourSlot(s, h);
            m.startHourSlot(h);
            return "startHourSlot";
        }
        if (op < 84) {
            std::string k = anyKey();
            findLatest(s, k);
            m.findLatest(k);
            findPosit(s, k);
            m.findPosit(k);
            return "lookup " + k;
        }
        if (op < 86) {
            orderLists(s);
            m.orderLists(dx);
            return "orderLists";
        }
        if (op < 87) {
            clearLists(s);
            m.clearLists();
            return "clearLists";
        }
        if (op < 89) {
            // Switches the station alone; the model learns of it through dx at the next step.
            s.cfg.dxMode = !s.cfg.dxMode;
            return "dx mode";
        }
        if (op < 90) {
            std::string mark = pick(0, 1) ? m.all[pick(1, 2)] : spaces(120);
            s.tab.logMark = m.logMark = mark;
            return "logMark";
        }
        if (op < 95) {  // a backup load; records made like the station's, some from the model
            std::vector<std::string> l, p, a, lines;
            // The upper bounds exceed the limits of 78, 78 and 48, so some backups have records
            // that must be skipped.
            int nl = pick(0, 90), np = pick(0, 90), na = pick(0, 60);
            // One time in three the own station comes first, which is the case load treats
            // specially.
            if (pick(0, 2) == 0) l.push_back(rtrim(m.latest[0]));
            for (int i = 0; i < nl; ++i) l.push_back(rtrim(Model::keyed(anyKey(), stamp(), ">b", 120)));
            for (int i = 0; i < np; ++i)
                p.push_back(rtrim(Model::keyed(anyKey(), stamp(),
                                               pick(0, 1) ? "+******/4903.50N/07201.75W/"
                                                          : "!******/4903.50N/07201.75W-",
                                               80)));
            for (int i = 0; i < na; ++i) a.push_back(rtrim(m.latest[pick(0, m.latestCount)]));
            for (auto& r : l) lines.push_back("l," + r);
            for (auto& r : p) lines.push_back("p," + r);
            for (auto& r : a) lines.push_back("a," + r);
            bool append = pick(0, 1);
            readBackup(s, lines, append);
            m.load(l, p, a, append);
            // A loaded list may hold a station twice: the first line is the one found.
            return append ? "backup append" : "backup load";
        }
        // An on-screen station: find both by an existing key.
        if (m.latestCount > 0) {
            // Taken from the model's lines, so the key is sure to exist. After a load it may stand
            // on two lines, and both sides must settle on the lower.
            std::string k = m.latest[pick(1, m.latestCount)].substr(0, 10);
            findLatest(s, k);
            m.findLatest(k);
        }
        if (m.positCount > 0) {
            std::string k = m.posit[pick(1, m.positCount)].substr(0, 10);
            findPosit(s, k);
            m.findPosit(k);
        }
        return "find known";
    }

    // Everything the screens, files and later steps read.
    std::string differs() {
        // Returns the name of the first difference, or an empty string when the two agree. Counts
        // come first because the loops below use the model's counts for both sides.
        const Tables& t = s.tab;
        if (t.latestCount != m.latestCount) return "latestCount";
        if (t.positCount != m.positCount) return "positCount";
        if (t.allCount != m.allCount) return "allCount";
        if (t.hourCount != m.hourCount) return "hourCount";
        for (int i = 0; i <= m.latestCount; ++i) {
            if (t.LatestList[i] != m.latest[i]) return "LatestList " + std::to_string(i);
            if (i > 0 && t.HeaderList[i] != m.header[i]) return "HeaderList " + std::to_string(i);
            for (int h = 0; h <= m.hourCount; ++h)
                if (t.HeardLog[h][i] != m.heard[h][i])
                    return "HeardLog " + std::to_string(h) + "," + std::to_string(i);
        }
        for (int i = 0; i <= m.positCount; ++i) {
            if (t.PositList[i] != m.posit[i]) return "PositList " + std::to_string(i);
            if (t.positMarked[i] != m.marked[i]) return "positMarked " + std::to_string(i);
            if (i < 80 && (t.positXmitTime[i] != m.xmitTime[i] ||
                           t.positXmitInterval[i] != m.xmitInterval[i]))
                return "positXmit " + std::to_string(i);
        }
        // Lines above allCount are not compared, since clearing or loading leaves old text there.
        for (int i = 1; i <= m.allCount; ++i)
            if (t.AllList[i] != m.all[i]) return "AllList " + std::to_string(i);
        if (s.op.latestIndex != m.latestIndex || s.op.positIndex != m.positIndex)
            return "found index";
        if (s.op.trackedIndex != m.tracked || s.op.alarmIndex != m.alarm ||
            s.op.hookedIndex != m.hooked)
            return "shared indices";
        if (s.files.logFlushRequested != m.logFlush) return "log flush request";
        return indexDiffers();
    }

    // The key index answers as a search of every line would, and no operation left a line
    // written behind the index's back.
    static int searched(const KeyedTable<81>& table, const std::string& key, int last) {
        // Plain linear search used as the reference answer for find. Comparing up to ten
        // characters on both sides means that a short key equals only a line that is just as
        // short.
        for (int i = 0; i <= last; ++i)
            if (table.line(i).compare(0, 10, key, 0, 10) == 0) return i;
        return -1;
    }
    std::string indexDiffers() {
        const Tables& t = s.tab;
        // Checked before any lookup, since find can still give the right answer for lines written
        // in place and would hide the omission.
        if (t.LatestList.looseLines() != 0 || t.PositList.looseLines() != 0)
            return "a line written past the index";
        std::vector<std::string> keys;
        // Random calls are often absent and test the -1 answer; the two keys after them come from
        // any slot, also one above the count.
        for (int n = 0; n < 6; ++n) keys.push_back(anyKey());
        keys.push_back(t.LatestList.line(pick(0, 80)).substr(0, 10));
        keys.push_back(t.PositList.line(pick(0, 80)).substr(0, 10));
        for (const auto& k : keys) {
            // Past the count too: a lower count must hide what lies above it.
            for (int last : {t.latestCount, pick(0, 80)})
                if (t.LatestList.find(k, last) != searched(t.LatestList, k, last))
                    return "LatestList index for " + k + " up to " + std::to_string(last);
            for (int last : {t.positCount, pick(0, 80)})
                if (t.PositList.find(k, last) != searched(t.PositList, k, last))
                    return "PositList index for " + k + " up to " + std::to_string(last);
        }
        return "";
    }
};

// Compares after each of 20000 steps and stops at the first difference, so the report names the
// step that caused it and not a later effect.
TEST_P(TableModel, RandomOperationsKeepTheModelsLinesAndOrder) {
    std::vector<std::string> done;
    int fullLatest = 0, fullPosit = 0, fullAll = 0, fullHours = 0;
    for (int n = 0; n < 20000; ++n) {
        done.push_back(step());
        fullLatest += s.tab.latestCount == 78;
        fullPosit += s.tab.positCount == 78;
        fullAll += s.tab.allCount == 79;
        fullHours += s.tab.hourCount == 23;
        // Keeps the last eight steps for the failure message.
        if (done.size() > 8) done.erase(done.begin());
        std::string d = differs();
        if (!d.empty()) {
            std::string last;
            for (auto& x : done) last += "\n  " + x;
            FAIL() << "step " << n << ": " << d << " differs after:" << last;
        }
    }
    // The sequence reached every table's limit, so the drops were compared too.
    EXPECT_GT(fullLatest, 0);
    EXPECT_GT(fullPosit, 0);
    EXPECT_GT(fullAll, 0);
    EXPECT_GT(fullHours, 0);
}

// Lines written in place (as a test or an editor may) are still found by what they now hold,
// and by nothing they held before; written by the table again, they are indexed again.
TEST(KeyedTable, FindsLinesWrittenInPlace) {
    KeyedTable<81> t;
    t.fill(std::string(80, ' '));
    for (int i = 1; i <= 5; ++i) t.set(i, padTo("X" + std::to_string(i) + "ZQ", 80));
    EXPECT_EQ(t.find(stationKey("X3ZQ"), 5), 3);
    t[3].replace(0, 4, "Y9ZQ");
    EXPECT_EQ(t.find(stationKey("X3ZQ"), 5), -1);
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 5), 3);
    // Two lines with one key: the lower index is the one found, wherever the lines move.
    t[5] = padTo("Y9ZQ", 80);
    t.rotateDown(1, 5);
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 5), 2);
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 1), -1);
    t.set(2, padTo("X7ZQ", 80));
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 5), 4);
    t.swapLines(4, 1);
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 5), 1);
    EXPECT_EQ(t.find(stationKey("X1ZQ"), 5), 5);
    t.edit(1, [](std::string& l) { l.replace(0, 4, "X8ZQ"); });
    t.set(4, t.line(4));
    EXPECT_EQ(t.looseLines(), 0);
    EXPECT_EQ(t.find(stationKey("Y9ZQ"), 5), -1);
    EXPECT_EQ(t.find(stationKey("X8ZQ"), 5), 1);
    // A key shorter than ten characters matches only a line as short.
    EXPECT_EQ(t.find("X8ZQ", 5), -1);
    t.set(6, "X8ZQ");
    EXPECT_EQ(t.find("X8ZQ", 6), 6);
}

// Each seed is a separate run with its own sequence. A failing seed repeats the same steps when
// built with the same standard library, as the distribution's results may differ between
// libraries.
INSTANTIATE_TEST_SUITE_P(Seeds, TableModel, ::testing::Values(1u, 2u, 3u, 17u, 2027u));

}  // namespace
}  // namespace zolt::testing
