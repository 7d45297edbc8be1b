#!/usr/bin/env python3
"""Prints the first sheet of an XLSX workbook as JSON, read with the standard library alone:
{"sheet": name, "rows": [[cell or null, ...], ...]} where a cell is
{"t": "n" (number) or "s" (text), "v": value, "f": the cell's number format code, "b": bold}."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
BUILTIN = {0: "General", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 14: "mm-dd-yy", 22: "m/d/yy h:mm"}


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def text_of(node):
    return "".join(t.text or "" for t in node.iter("{%s}t" % NS["m"]))


def main(path):
    with zipfile.ZipFile(path) as z:
        book = ET.fromstring(z.read("xl/workbook.xml"))
        sheet_name = book.find("m:sheets/m:sheet", NS).get("name")
        styles = ET.fromstring(z.read("xl/styles.xml"))
        fmts = dict(BUILTIN)
        for f in styles.findall("m:numFmts/m:numFmt", NS):
            fmts[int(f.get("numFmtId"))] = f.get("formatCode")
        fonts = [f.find("m:b", NS) is not None for f in styles.findall("m:fonts/m:font", NS)]
        xfs = [(fmts.get(int(x.get("numFmtId", 0)), "?"), fonts[int(x.get("fontId", 0))])
               for x in styles.findall("m:cellXfs/m:xf", NS)]
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            sst = ET.fromstring(z.read("xl/sharedStrings.xml"))
            shared = [text_of(si) for si in sst.findall("m:si", NS)]
        sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    rows = []
    for r in sheet.findall("m:sheetData/m:row", NS):
        index = int(r.get("r")) - 1
        while len(rows) <= index:
            rows.append([])
        cells = rows[index]
        for c in r.findall("m:c", NS):
            col = column_index(c.get("r"))
            fmt, bold = xfs[int(c.get("s", 0))]
            t = c.get("t")
            v = c.find("m:v", NS)
            if t == "inlineStr":
                cell = {"t": "s", "v": text_of(c.find("m:is", NS))}
            elif t == "s":
                cell = {"t": "s", "v": shared[int(v.text)]}
            elif t == "str":
                cell = {"t": "s", "v": v.text or ""}
            elif v is not None:
                cell = {"t": "n", "v": float(v.text)}
            else:
                continue  # a blank cell with a style
            cell["f"] = fmt
            cell["b"] = bold
            while len(cells) <= col:
                cells.append(None)
            cells[col] = cell
    json.dump({"sheet": sheet_name, "rows": rows}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
