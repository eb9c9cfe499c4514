#!/usr/bin/env python3
"""Builds a channel capture with one station in every one of today's report forms, from a
table of what each station reports, and writes beside it what the POSITS list must then hold.

Written from the forms' descriptions alone, apart from the station's decoder: the test
compares the two.  Usage: today_capture.py OUTPUT_FOLDER
"""
import math
import os
import sys

# call, form, latitude, longitude (east positive), table, symbol, course, speed (knots),
# altitude (feet), comment.  Positions on whole hundredths of a minute.
STATIONS = [
    ("Q1HOME", "plain=", 49 + 3.50 / 60, -(72 + 1.75 / 60), "/", "-", None, None, None, " home"),
    ("Q2OVL", "overlay", -(33 + 51.27 / 60), 151 + 12.64 / 60, "\\", "#", None, None, None, "digi"),
    ("Q3AMB", "ambiguous", 49 + 3.50 / 60, -(72 + 1.50 / 60), "/", "-", None, None, None, ""),
    ("Q4HMS", "hms", 38 + 52.11 / 60, -(77 + 2.03 / 60), "/", ">", 88, 36, 1234, " mobile"),
    ("Q5CMP", "compressed", 49 + 3.50 / 60, -(72 + 1.75 / 60), "/", ">", 88, 36, None, " tracker"),
    ("Q6ALT", "compressed-alt", 51 + 28.44 / 60, -(0 + 0.35 / 60), "/", "O", None, None, 12000, ""),
    ("Q7CST", "compressed-stamped", -(12 + 3.06 / 60), -(77 + 2.97 / 60), "\\", "k", 180, 10, None, ""),
    ("Q8MIC", "dest", 49 + 3.50 / 60, -(72 + 1.75 / 60), "/", ">", 221, 45, 433, "road"),
    ("Q8MIC-1", "dest-far", -(34 + 55.02 / 60), 138 + 36.07 / 60, "/", "j", 5, 103, None, ""),
    ("Q9WX", "weather", 47 + 36.25 / 60, -(122 + 19.80 / 60), "/", "_", None, None, None, ""),
    ("Q9WY", "weather-alone", 46 + 12.00 / 60, -(123 + 0.50 / 60), "/", "_", None, None, None, ""),
    ("Q0OBJ", "object", 40 + 44.90 / 60, -(73 + 59.01 / 60), "/", "O", 90, 12, None, " balloon"),
    ("Q0ITM", "item", 41 + 0.00 / 60, -(74 + 0.00 / 60), "\\", "a", None, None, None, " aid"),
    ("Q0GATE", "thirdparty", 45 + 30.00 / 60, -(73 + 34.99 / 60), "/", "-", None, None, None, " via gate"),
]
WEATHER = {"wind": 220, "speed": 4, "gust": 5, "temp": -7, "rain_hour": 21, "rain_day": 110,
           "rain_midnight": 40, "humidity": 0, "pressure": 10132}
# A later report without a position, for a station already listed with its weather.
WEATHER_LATER = {"wind": 90, "speed": 12, "gust": 20, "temp": 41, "rain_hour": 5, "rain_day": 99,
                 "rain_midnight": 7, "humidity": 88, "pressure": 9987}


def plain_lat(lat, blanks=0):
    h = round(abs(lat) * 6000)
    t = "%02d%02d.%02d" % (h // 6000, h % 6000 // 100, h % 100)
    t = list(t)
    for place in [6, 5, 3, 2][:blanks]:
        t[place] = " "
    return "".join(t) + ("N" if lat >= 0 else "S")


def plain_lon(lon, blanks=0):
    h = round(abs(lon) * 6000)
    t = list("%03d%02d.%02d" % (h // 6000, h % 6000 // 100, h % 100))
    for place in [7, 6, 4, 3][:blanks]:
        t[place] = " "
    return "".join(t) + ("E" if lon >= 0 else "W")


def older_lat(lat):
    return plain_lat(lat)


def older_lon(lon):
    h = round(abs(lon) * 6000)
    return "%03d%02d.%02d" % (h // 6000, h % 6000 // 100, h % 100) + ("W" if lon <= 0 else "E")


def b91(value, width):
    out = ""
    for _ in range(width):
        out = chr(value % 91 + 33) + out
        value //= 91
    return out


def compressed(lat, lon, table, symbol, course=None, speed=None, alt=None):
    y = round(380926 * (90 - lat))
    x = round(190463 * (180 + lon))
    cs, got = "  !", {}
    if course is not None:
        n = round(math.log(speed + 1) / math.log(1.08))
        cs = chr(course // 4 + 33) + chr(n + 33) + "["
        got = {"course": course // 4 * 4, "speed": round(1.08 ** n - 1)}
    elif alt is not None:
        n = round(math.log(alt) / math.log(1.002))
        cs = chr(n // 91 + 33) + chr(n % 91 + 33) + "Q"  # "Q": the fix came from GGA
        got = {"alt": round(1.002 ** n)}
    return table + b91(y, 4) + b91(x, 4) + symbol + cs, got


def dest_position(lat, lon, table, symbol, course, speed, alt, text):
    """Latitude digits and flags in the destination, the rest in the information field."""
    digits = "%02d%02d%02d" % divmod_lat(lat)
    bits = [1, 1, 0]  # En Route
    dest = ""
    lon_deg = int(abs(lon))
    hundredths = round(abs(lon) * 6000) - lon_deg * 6000
    offset = lon_deg < 10 or lon_deg >= 100
    for i, d in enumerate(digits):
        flag = bits[i] if i < 3 else [lat >= 0, offset, lon < 0][i - 3]
        dest += chr(ord("P") + int(d)) if flag else d
    if lon_deg < 10:
        b1 = lon_deg + 118
    elif lon_deg < 100:
        b1 = lon_deg + 28
    elif lon_deg < 110:
        b1 = lon_deg + 8
    else:
        b1 = lon_deg - 100 + 28
    m, hh = divmod(hundredths, 100)
    b2 = m + 88 if m < 10 else m + 28
    b3 = hh + 28
    sp, dc, se = speed // 10 + 28, speed % 10 * 10 + course // 100 + 28, course % 100 + 28
    info = "`" + "".join(chr(b) for b in (b1, b2, b3, sp, dc, se)) + symbol + table
    if alt is not None:
        info += b91(round(alt / 3.28084) + 10000, 3) + "}"
    return dest, info + text


def divmod_lat(lat):
    h = round(abs(lat) * 6000)
    return h // 6000, h % 6000 // 100, h % 100


def weather_fields(w):
    return "%03d/%03dg%03dt%03dr%03dp%03dP%03dh%02db%05d" % (
        w["wind"], w["speed"], w["gust"], w["temp"], w["rain_hour"], w["rain_day"],
        w["rain_midnight"], w["humidity"], w["pressure"])


def older_weather(w):
    """The weather columns from 45 on: wind, "/T" temperature, pressure, rain in tenths."""
    t = "%03d" % w["temp"] if w["temp"] >= 0 else "-%02d" % -w["temp"]
    return "%03d/%03d/T%s/B%03d/R%02d/P%02d g%03d P%03d h%02d" % (
        w["wind"], w["speed"], t, w["pressure"] % 1000, w["rain_hour"] // 10,
        w["rain_day"] // 10, w["gust"], w["rain_midnight"], w["humidity"])


def main(folder):
    lines, expected = [], []
    second = 1

    def send(call, dest, info):
        nonlocal second
        lines.append("12:00:%02d %s>%s,WIDE1-1:%s\r\n" % (second, call, dest, info))
        second += 2

    for call, form, lat, lon, table, sym, cse, spd, alt, text in STATIONS:
        key = call
        extra = ""
        cs = "%03d/%03d" % (cse, spd) if cse is not None else ""
        alt_text = "/A=%06d" % alt if alt is not None else ""
        if form == "plain=":
            send(call, "XQZ001", "=" + plain_lat(lat) + table + plain_lon(lon) + sym + "PHG5132" + text)
            extra = "PHG5132" + text
        elif form == "overlay":
            send(call, "XQZ001", "!" + plain_lat(lat) + "S" + plain_lon(lon) + sym + text)
            extra = text
        elif form == "ambiguous":
            # Two blanks: the minute is known, the report stands for its middle.
            send(call, "XQZ001", "=" + plain_lat(lat, 2) + table + plain_lon(lon + 0.3 / 60, 2) + sym)
            lat, lon = lat, lon
        elif form == "hms":
            send(call, "XQZ001", "@123456h" + plain_lat(lat) + table + plain_lon(lon) + sym + cs
                 + alt_text + text)
            extra = cs + alt_text + text
        elif form == "compressed":
            c, got = compressed(lat, lon, table, sym, cse, spd)
            send(call, "XQZ001", "!" + c + text)
            extra = "%03d/%03d" % (got["course"], got["speed"]) + text
        elif form == "compressed-alt":
            c, got = compressed(lat, lon, table, sym, alt=alt)
            send(call, "XQZ001", "=" + c + text)
            extra = "/A=%06d" % got["alt"] + text
        elif form == "compressed-stamped":
            c, got = compressed(lat, lon, "a", sym, cse, spd)  # overlay "a": the digit 0
            send(call, "XQZ001", "/201158z" + c + text)
            extra = "%03d/%03d" % (got["course"], got["speed"]) + text
        elif form in ("dest", "dest-far"):
            dest, info = dest_position(lat, lon, table, sym, cse, spd, alt, text)
            send(call, dest, info)
            extra = cs + alt_text + " En Route" + (" " + text if text else "")
        elif form == "weather":
            send(call, "XQZ001", "=" + plain_lat(lat) + table + plain_lon(lon) + sym
                 + weather_fields(WEATHER))
            extra = older_weather(WEATHER)
        elif form == "weather-alone":
            send(call, "XQZ001", "=" + plain_lat(lat) + table + plain_lon(lon) + sym
                 + weather_fields(WEATHER))
            send(call, "XQZ001", "_01041230c" + weather_fields(WEATHER_LATER)[:3] + "s"
                 + weather_fields(WEATHER_LATER)[4:])
            extra = older_weather(WEATHER_LATER)
        elif form == "object":
            key = "LEADER"
            send(call, "XQZ001", ";LEADER   *201150z" + plain_lat(lat) + table + plain_lon(lon)
                 + sym + cs + text)
            extra = cs + text
        elif form == "item":
            key = "AID2"
            send(call, "XQZ001", ")AID2!" + plain_lat(lat) + table + plain_lon(lon) + sym + text)
            extra = text
        elif form == "thirdparty":
            key = "Q0FAR"
            send(call, "XQZ001", "}Q0FAR>XQZ001,TCPIP,Q0GATE*:=" + plain_lat(lat) + table
                 + plain_lon(lon) + sym + text)
            extra = text
        expected.append("\t".join([key, older_lat(lat), table, older_lon(lon), sym, extra]))
    # Not positions: a status report and a message to the station (its own call is N0ME).
    send("Q0STA", "XQZ001", ">201200zNet at eight")
    send("Q0MSG", "XQZ001", ":%-9s:%s{%s" % ("N0ME", "are you there?", "ab1"))
    with open(os.path.join(folder, "today.cap"), "w", newline="") as f:
        f.writelines(lines)
    with open(os.path.join(folder, "expected.tsv"), "w") as f:
        f.write("\n".join(expected) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
