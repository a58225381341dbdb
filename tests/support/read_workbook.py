#!/usr/bin/env python3
"""Reads an .xlsx file with openpyxl and prints what the tests check as JSON.

Output: {"face": [name, size], "sheets": [{"name", "cells": {"B22": {...}}, "merges": ["B22:D22"],
"default_row": height, "rows": {"22": height}, "cols": {"A": width},
"col_fonts": {"A": [first, last, size]}, "page": {...}, "breaks": [48],
"pictures": [{"cell": "H2", "x": px, "y": px}]}]}

"face" is the workbook's own face (its Normal style), in whose digits Excel
counts column widths. A cell holds "value" (text or number, absent when empty), "type" (openpyxl's
data type: "s" text, "n" number, "f" formula), "font" [name, size], "h" and "v" (alignments, null for the default), "shrink" (the text shrinks to the cell's width), "wrap" (it breaks into lines),
"format" (number format), "border" {"left": style, ...} (styles as openpyxl
names them: "thin", "hair", "medium", "thick", "dashed", ...; only edges with
a line). "breaks" are the rows a new page starts on (1-based). Margins are in
points, "scale" is the print scale in per cent; "fit" tells whether the print
fits "fit_pages" [wide, high] pages instead (0: as many as needed). "col_fonts" are the font
sizes of the columns' default formats, by the first column of each span.
Pictures are read from the drawing parts of the file itself, so that their
anchors are seen without an imaging library.

Usage: read_workbook.py FILE.xlsx
"""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
EMU_PER_PIXEL = 9525


def cell_of(cell):
    out = {}
    if cell.value is not None:
        out["value"] = cell.value
        out["type"] = cell.data_type
    out["font"] = [cell.font.name, cell.font.sz]
    out["h"] = cell.alignment.horizontal
    out["v"] = cell.alignment.vertical
    out["shrink"] = bool(cell.alignment.shrink_to_fit)
    out["wrap"] = bool(cell.alignment.wrap_text)
    out["format"] = cell.number_format
    border = {}
    for edge in ("left", "right", "top", "bottom"):
        side = getattr(cell.border, edge)
        if side is not None and side.style:
            border[edge] = side.style
    out["border"] = border
    return out


def pictures_of(archive, index):
    rels = f"xl/worksheets/_rels/sheet{index}.xml.rels"
    if rels not in archive.namelist():
        return []
    found = []
    for target in re.findall(r'Target="\.\./drawings/([^"]+)"', archive.read(rels).decode()):
        root = ET.fromstring(archive.read("xl/drawings/" + target))
        for anchor in root:
            start = anchor.find(XDR + "from")
            if start is None:
                continue
            col = int(start.find(XDR + "col").text)
            row = int(start.find(XDR + "row").text)
            found.append({
                "cell": openpyxl.utils.get_column_letter(col + 1) + str(row + 1),
                "x": int(start.find(XDR + "colOff").text) // EMU_PER_PIXEL,
                "y": int(start.find(XDR + "rowOff").text) // EMU_PER_PIXEL,
            })
    return found


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    archive = zipfile.ZipFile(path)
    sheets = []
    for index, ws in enumerate(book.worksheets, 1):
        m = ws.page_margins
        sheets.append({
            "name": ws.title,
            "cells": {c.coordinate: cell_of(c) for row in ws.iter_rows() for c in row
                      if c.has_style or c.value is not None},
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "default_row": ws.sheet_format.defaultRowHeight,
            "rows": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
            "cols": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
            "col_fonts": {k: [d.min, d.max, d.font.sz] for k, d in ws.column_dimensions.items()
                          if d.has_style},
            "page": {
                "paper": int(ws.page_setup.paperSize) if ws.page_setup.paperSize else None,
                "orientation": ws.page_setup.orientation,
                "margins": {k: round(getattr(m, k) * 72, 2)
                            for k in ("left", "right", "top", "bottom", "header", "footer")},
                "scale": int(ws.page_setup.scale) if ws.page_setup.scale else 100,
                "fit": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
                "fit_pages": [int(ws.page_setup.fitToWidth if ws.page_setup.fitToWidth is not None else 1),
                              int(ws.page_setup.fitToHeight if ws.page_setup.fitToHeight is not None else 1)],
                "print_titles": bool(ws.print_title_rows or ws.print_title_cols),
            },
            "breaks": [b.id + 1 for b in ws.row_breaks.brk],
            "pictures": pictures_of(archive, index),
        })
    normal = next(style for style in book._named_styles if style.name == "Normal")
    json.dump({"face": [normal.font.name, normal.font.sz], "sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
