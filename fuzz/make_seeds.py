#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the test data.

Run from the repository's root after a change to the test data; the seeds are
kept in fuzz/corpus/<target>/. The binary formats (index, QUORV.DAT, ZFAX,
*.MSG) are written here from their layouts.
"""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def read(*parts):
    with open(os.path.join(ROOT, *parts), "rb") as f:
        return f.read()


def put(target, name, data):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def config():
    data = os.path.join("tests", "config", "data")
    for name in sorted(os.listdir(os.path.join(ROOT, data))):
        text = read(data, name)
        if b"QV_LOG" in text.upper():
            continue  # the target refuses them
        if name == "include_main.cfg":
            text = text.replace(b"include_colors.cfg", b"INC.CFG") + b"\0" + read(
                data, "include_colors.cfg").replace(b"other.cfg", b"INC.CFG")
        put("config", name, text)


ZEPHYR_LINES = (b"=== Zephyr 1.2, Date: 15-Dec-1997 ===\r\n"
                b"12:34:56 Ring 0123456\r\n"
                b"12:34:56 Dial 2:2/3\r\n"
                b"12:34:56 Connected in 28800\r\n"
                b"12:34:56 System |2:2/3|Some BBS|Berlin|\r\n"
                b"12:34:56 Address: 2:2/3@fidonet\r\n"
                b"12:34:56 Sysop Joe Doe\r\n"
                b"12:34:56 Using Zephyr (beta)\r\n"
                b"12:34:56 Rcvd FILE.PKT; 1000 bytes in, 500 cps in\r\n"
                b"12:34:56 Sent \"file\" \"OUT.PKT\"; 2000 bytes out, 700 cps out\r\n"
                b"12:34:56 Hangup after 120 s\r\n")


def sd():
    put("sd", "zephyr", read("tests", "analysis", "data", "zephyr_mailer.sd") + b"\0" + ZEPHYR_LINES)
    # Sessions at once, each line naming its session.
    put("sd", "binkd_at_once", read("examples", "BINKD.SD") + b"\0" +
        read("tests", "analysis", "data", "binkd_at_once.log"))


# (kind index of day_loader_fuzz.cpp, file of tests/analysis/data)
DAY_LOGS = [(0, "fd_bbs_caller.log"), (0, "fd_failed_out.log"), (0, "fd_inbound_file.log"),
            (0, "fd_midnight.log"), (1, "bink_task2.log"), (11, "zephyr.log"),
            (12, "binkd_at_once.log")]


def log_lines_and_days():
    data = os.path.join("tests", "analysis", "data")
    for name in sorted(os.listdir(os.path.join(ROOT, data))):
        if name.endswith(".log"):
            put("log_line", name, read(data, name))
    put("log_line", "ra_example.log", read("examples", "LOGS", "RA.LOG")[:4096])
    put("log_line", "zephyr.log", ZEPHYR_LINES)
    for kind, name in DAY_LOGS:
        text = ZEPHYR_LINES if name == "zephyr.log" else read(data, name)
        put("day_loader", name, bytes([kind]) + text)
        put("day_loader", "indexed_" + name, bytes([kind | 0x80]) + text)
    # Transfer sizes at the int64_t limit.
    huge = read(data, "fd_inbound_file.log").replace(b"; 12345b", b"; 9000000000000000000b")
    put("day_loader", "fd_huge_sizes.log", bytes([0]) + huge + huge)


def loggen_heads(loggen):
    """The first days of grammar_loggen's log of each kind."""
    kinds = ["MSD", "MD", "FD", "BINK", "TM", "MM", "IM", "XM", "CL", "UU", "ARG", "UUPC"]
    order = {"FD": 0, "BINK": 1, "CL": 2, "XM": 3, "MM": 4, "TM": 5, "IM": 6, "MD": 7,
             "ARG": 8, "UU": 9, "UUPC": 10, "MSD": 11}
    tmp = "/tmp/qv_seed.log"
    for kind in kinds:
        if os.system(f"{loggen} {kind} 1 {tmp} >/dev/null") != 0:
            sys.exit(f"{loggen} failed")
        with open(tmp, "rb") as f:
            head = f.read(6000)
        head = head[:head.rfind(b"\n") + 1]
        short = head[:1500]
        put("log_line", "gen_" + kind, short[:short.rfind(b"\n") + 1])
        put("day_loader", "gen_" + kind, bytes([order[kind]]) + head)
    os.remove(tmp)


INDEX_LOG_DAYS = [(14, 12, 99, b"----------  Tue 14 Dec 1999, FrontDoor 2.26"),
                  (15, 12, 99, b"----------  Wed 15 Dec 1999, FrontDoor 2.26"),
                  (16, 12, 99, b"----------  Thu 16 Dec 1999, FrontDoor 2.26")]


def index_file():
    # The offsets of the date lines of the log in index_file_fuzz.cpp.
    offsets, log_size = [0, 158, 352], 487
    def record(d, m, y, off, text):
        return struct.pack("<BBBiB", d, m, y, off, len(text)) + text.ljust(128, b"\0")
    recs = [record(d, m, y, o, t) for (d, m, y, t), o in zip(INDEX_LOG_DAYS, offsets)]
    put("index_file", "valid", struct.pack("<i", log_size) + b"".join(recs))
    put("index_file", "partial", struct.pack("<i", 300) + b"".join(recs[:2]))
    put("index_file", "wrong_offsets", struct.pack("<i", log_size) + record(14, 12, 99, 0, INDEX_LOG_DAYS[0][3]) +
        record(15, 12, 99, 170, INDEX_LOG_DAYS[1][3]))
    put("index_file", "header_only", struct.pack("<i", 0))


def index_cut():
    """Logs of days in order, indexed, grown and cut (see index_cut_fuzz.cpp):
    the number of days, how many are indexed first, the kind of cut (0 at a
    line, 1 at a day, 2 by a restarted day's stretch; bit 7: a day written
    after it), where, then per day its shape (calls, restarts, gap) and
    padding."""
    seeds = {
        "stretch_cut": [6, 3, 2, 0] + [4, 0, 5, 1, 4, 3, 7, 0, 10, 0, 3, 0],
        "stretch_cut_then_written": [9, 9, 0x82, 1] + [7, 2, 4, 0, 5, 3, 7, 1, 4, 0] * 2,
        "day_cut": [7, 2, 1, 2] + [3, 1, 16, 0, 5, 2, 9, 0, 4, 0, 3, 0, 6, 0],
        "line_cut_grown": [10, 4, 0x80, 23] + [3, 0, 4, 1, 5, 0, 10, 2, 6, 0] * 2,
    }
    for name, data in seeds.items():
        put("index_cut", name, bytes(data))


def msg():
    header = (b"Sysop".ljust(36, b"\0") + b"Joe Point".ljust(36, b"\0") + b"Report".ljust(72, b"\0")
              + b"15 Dec 99  12:00:00".ljust(20, b"\0") + struct.pack("<11H", 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0)
              + struct.pack("<H", 0x0181) + struct.pack("<H", 0))
    assert len(header) == 190
    put("msg_reader", "netmail.msg", header + b"\x01MSGID: 2:240/1 12345678\rHello\r\x00")
    put("msg_reader", "short.msg", header[:80])


def dat():
    def build(entries):
        out = struct.pack("<ii", 2438, 0)
        at = 8 + 8 * (len(entries) + 1)
        for e in entries:
            out += struct.pack("<ii", at, len(e))
            at += len(e)
        out += struct.pack("<ii", 0, 0)
        return out + b"".join(bytes(c ^ 0xA7 for c in e) for e in entries)
    put("dat_file", "two_entries", build([b"Report @DATE@\r\n", b"Statistics\r\n"]))
    put("dat_file", "empty_table", build([]))


def zfax():
    def record(day, month, hour, minute, path, remote, mins, secs):
        r = bytearray(245)
        r[2], r[3], r[4], r[5] = day, month, minute, hour
        r[12:12 + len(path)] = path
        r[211:211 + len(remote)] = remote
        r[235], r[236] = mins, secs
        return bytes(r)
    head = b"ZFAX".ljust(16, b"\0")
    put("zfax", "two_records", head + record(15, 12, 12, 30, b"/fax/FAX00001.FAX", b"+49 30 1234", 1, 20)
        + record(15, 12, 12, 31, b"/fax/FAX00002.FAX", b"+49 30 9999", 0, 45) + b"partial")


def main():
    config()
    sd()
    log_lines_and_days()
    if len(sys.argv) > 1:
        loggen_heads(sys.argv[1])
    index_file()
    index_cut()
    msg()
    dat()
    zfax()


main()
