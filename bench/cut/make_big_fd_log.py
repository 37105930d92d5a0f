#!/usr/bin/env python3
"""Writes a FrontDoor log of about SIZE_MB megabytes over DAYS days ending
today (2.5 MB a day at 1 GiB over 420 days), for timing -K on a big log:
    make_big_fd_log.py OUT SIZE_MB DAYS"""
import datetime
import sys

out, size_mb, days = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
per_day = size_mb * 1024 * 1024 // days
call = ("  08:12:40  RING\r\n  08:12:48  CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n"
        "+ 08:12:51  Bit Bucket BBS, 2:240/7000\r\n  08:13:40  Session ended\r\n")
body = call * max(1, per_day // len(call))
today = datetime.date.today()
with open(out, "w", newline="") as f:
    for back in range(days - 1, -1, -1):
        d = today - datetime.timedelta(days=back)
        f.write(d.strftime("----------  %a %d %b %y, FrontDoor 2.12.SW\r\n"))
        f.write(body)
