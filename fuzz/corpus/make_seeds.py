#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The binary data files are compiled from the small sources in
fuzz/corpus/sources/ with a zordata that is given on the command line:

    fuzz/corpus/make_seeds.py build-fuzz/tools/zordata/zordata
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Script bytes (see AddScript in fuzz/fuzz_support.h).
K = {str(d): d - 1 for d in range(1, 10)}
K.update({"Enter": 9, "Esc": 10, "J": 11, "N": 12, "S": 13, "A": 14, "U": 15, "H": 16, "K": 17,
          "E": 18, "a": 19, "m": 20, "w": 21, " ": 22, "Tab": 23, "BS": 24, "F1": 25, "Up": 26,
          "Down": 27, "Left": 28, "Right": 29, "Home": 30, "End": 31, "PgUp": 32, "PgDn": 33,
          "Del": 34, "AltK": 36, "AltE": 37, "0": 40, "ä": 41, "ß": 42, "z": 43})
CLICK = 44


def keys(*names):
    return bytes(K[n] for n in names)


def click(col, row):
    return bytes([CLICK, col - 1, row - 1])


def part(b):
    return struct.pack("<H", len(b)) + b


def text(n, s):
    b = s if isinstance(s, bytes) else s.encode("cp437")
    return bytes([len(b)]) + b + bytes(n - len(b))


def person(name, first, day, month, year, male, pid):
    return text(25, name) + text(25, first) + struct.pack("<hhh?h", day, month, year, male, pid)


def result(pid, password, completed, test_no, answers):
    rec = struct.pack("<i", pid) + text(20, bytes(255 - c for c in password.encode("cp437")))
    rec += struct.pack("<?IIB", completed, 0x5D960000, 0, test_no)
    rec += bytes(52) + bytes(52)
    a = answers.ljust(255, b"X")
    rec += bytes([255]) + a
    assert len(rec) == 395, len(rec)
    return rec


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    zordata = sys.argv[1]
    src = os.path.join(HERE, "sources")
    out = tempfile.mkdtemp()
    subprocess.run([zordata, "help", "compile", os.path.join(src, "help.yaml"), out, "HELP"], check=True)
    subprocess.run([zordata, "test", "compile", os.path.join(src, "test.yaml"), out], check=True)
    subprocess.run([zordata, "katalog", "compile", os.path.join(src, "katalog.yaml"), out], check=True)
    subprocess.run([zordata, "report", "compile", os.path.join(src, "report.yaml"), out], check=True)
    read = lambda n: open(os.path.join(out, n), "rb").read()
    hix, hlp, f, a, kat = read("HELP.HIX"), read("HELP.HLP"), read("EXTINT.F"), read("EXTINT.A"), read("KATALOG.DAT")

    write("fuzz_cp437", "german", "Größe Übung ß ä ö ü €\r\n".encode())
    write("fuzz_cp437", "glyphs", "☺☻♥ ░▒▓ ┌─┐ αß".encode() + b"\xc3\x28\xe2\x82\xf0\x9f\x98\x80\xed\xa0\x80")
    write("fuzz_cp437", "cp437", bytes(range(256)))

    # Chunks: delay byte, length byte, bytes.
    def chunks(*pieces):
        return b"".join(bytes([d, len(p)]) + p for d, p in pieces)
    write("fuzz_input_decoder", "keys", chunks((0, b"ab\x1b[A\x1b[1;5C\x1bOP"), (10, b"\x1b[15~\x7f\r\t"), (60, b"\x1b")))
    write("fuzz_input_decoder", "mouse", chunks((0, b"\x1b[<0;10;5M"), (5, b"\x1b[<0;10;5m\x1b[M #!"), (1, b"\x1b[<64;1;1M")))
    write("fuzz_input_decoder", "strings", chunks((0, b"\x1b]11;rgb:0000/0000/0000\x1b\\x"), (0, b"\x1bP1$r0m\x1b\\"),
                                                  (3, b"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"), (0, b"\x1b^pm\x07\x1bXsos\x1b"), (0, b"\\")))
    write("fuzz_input_decoder", "introducers", chunks((0, b"\x1bP"), (60, b"\x1b]"), (60, b"\x1b_abc"), (0, b"\x1b]2;" + b"t" * 26)))
    write("fuzz_cursor_report", "late_mouse", bytes([14]) + b"\x1b[<0;3;4m\x1b[2" + bytes([6]) + b"5;1Rxy")
    write("fuzz_cursor_report", "false_starts", bytes([20]) + b"\x1b[12\x1b[;\x1b\x1b[3;R" + bytes([3]) + b"abc")
    write("fuzz_memory_figures", "linux", part(b"MemTotal:  8000000 kB\nMemAvailable:    123456 kB\n")
          + part(b"1000 200 100 10 0 300 0\n") + part(b"12:memory:/user.slice\n0::/user.slice/app\n") + b"max\n")
    write("fuzz_memory_figures", "v2", part(b"MemAvailable: 18446744073709551615 kB\n") + part(b"1 2 3")
          + part(b"0::/\n") + b"536870912\n")
    write("fuzz_dos_attributes", "samba", b"0x22\x00")
    write("fuzz_dos_attributes", "odd", b"0x-5")
    write("fuzz_input_decoder", "utf8", chunks((0, "Grüße ".encode()), (0, b"\xc3"), (70, b"\xa4\xe2\x82"), (0, b"\xac\x9b2J")))

    persons = person("Muster", "Anna", 3, 4, 1960, False, 1) + person("Bäcker", "Jörg", 31, 12, 1999, True, 2)
    results = result(2, "GEHEIM", False, 1, b"\xce\xcc") + result(1, "", True, 2, b"--\xca")
    write("fuzz_person_records", "two", part(persons) + part(struct.pack("<i", 3)) + part(results) + b"\x01")
    write("fuzz_person_records", "partial", part(persons[:80]) + part(b"\x07") + part(results[:500]) + b"\x00")

    write("fuzz_person_list", "choose", b"\x00" + part(keys("Down", "Enter", "Enter")) + persons)
    write("fuzz_person_list", "new", b"\x00" + part(keys("End", "Enter", "z", "Enter", "a", "Enter", "1", "Enter")) + persons)
    write("fuzz_person_list", "pick", b"\x01" + part(click(12, 11) + keys("Esc")) + persons)
    write("fuzz_person_list", "empty", b"\x01" + part(keys("Enter")) + b"")

    write("fuzz_questionnaire_records", "small", part(a) + f)
    write("fuzz_questionnaire_records", "cut", part(a[:700]) + f[:400])

    run_keys = keys("Enter", "1", "2", "Enter", "A", "J", "1", "Enter", "1", "S", "Enter", "1", "U", "J")
    write("fuzz_questionnaire_run", "new", b"\x81" + part(run_keys) + part(b"") + part(a) + f)
    write("fuzz_questionnaire_run", "resumed", b"\x01" + part(keys("1", "Enter", "2", "H", "Esc", "1")) +
          part(result(1, "", False, 1, b"\xce")) + part(a) + f)
    write("fuzz_questionnaire_run", "clicks", b"\x00" + part(click(5, 10) + click(10, 24) + keys("Enter") + click(50, 24) + keys("N")) +
          part(b"") + part(a) + f)

    write("fuzz_help_viewer", "topic0", struct.pack("<h", 0) + part(keys("1", "2", "1", "Esc")) + part(hix) + hlp)
    write("fuzz_help_viewer", "topic7", struct.pack("<h", 7) + part(click(10, 6) + click(4, 2)) + part(hix) + hlp)
    write("fuzz_help_viewer", "missing", struct.pack("<h", 9) + part(keys("Enter", "Esc")) + part(hix[:100]) + hlp[:50])

    write("fuzz_katalog", "browse", part(keys("Enter", "Enter", "Enter", "PgDn", "End", "Esc", "Right", "Enter", "Enter")) + kat)
    write("fuzz_katalog", "lineends", part(b"") + b"eins\rzwei\nDrei\r\n" + b"x" * 100 + b"\n\x1a danach")

    opt = text(79, "LPT2") + text(30, "Probe") + text(30, "\x1b@") + text(30, "\x1bE") + text(30, "\x1bF") + bytes(31 * 8)
    write("fuzz_printer_settings", "lpt2", opt)
    write("fuzz_printer_settings", "file", text(79, "DRUCK.TXT") + bytes(372) + b"rest")
    write("fuzz_printer_settings", "short", opt[:100])
    palette = " ".join(["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
                        "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"])
    write("fuzz_print_document", "report",
          ("ZORDRUCK 1\nI 2 1 1370\nC " + palette + "\nX 2\n").encode() + b"\x00\x0f\n" +
          "P\nL\nS w PERSÖNLICHKEITSANALYSE\nL\nS - Teilbereich: \nS b Aktivität\nP\nL\nE\n".encode())

    for target, n in (("help", "help"), ("katalog", "katalog"), ("questionnaire", "test")):
        write("fuzz_zordata_%s_source" % target, n, open(os.path.join(src, n + ".yaml"), "rb").read())
    write("fuzz_zordata_help_source", "errors", "topics:\n  - context: 70000\n    see: [1, 1]\n    text: [a, 1]\n".encode())
    write("fuzz_zordata_questionnaire_source", "errors", b"code: x\nanswer_sets: []\nquestions:\n  - {nr: 0, set: 9}\n")
    write("fuzz_zordata_help_files", "small", part(hix) + hlp)
    write("fuzz_zordata_katalog_file", "small", kat)
    write("fuzz_zordata_questionnaire_files", "small", b"\x00" + part(a) + f)
    write("fuzz_zordata_report_source", "report", open(os.path.join(src, "report.yaml"), "rb").read())
    write("fuzz_zordata_report_source", "errors", "code: EXTINT\nblocks:\n  - block: 0\n    text: \u201ex\n".encode())
    write("fuzz_zordata_report_files", "small", part(read("EXTINT.I")) + read("EXTINT.W"))
    write("fuzz_report_texts", "small", b"\x01" + part(read("EXTINT.I")) + read("EXTINT.W"))
    write("fuzz_report_texts", "damaged", b"\x00" + part(struct.pack("<hih", 10, 0, 32767) + b"abcde") + read("EXTINT.W")[:100])


if __name__ == "__main__":
    main()
