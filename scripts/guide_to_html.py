#!/usr/bin/env python3
"""The user guide (docs/USER-GUIDE.md) as one HTML page for the web site.

    scripts/guide_to_html.py docs/USER-GUIDE.md OUT.html

Knows what the guide uses: headings, paragraphs, lists, tables, fenced code,
and inline code, emphasis and links. Pictures are left out (the site ships
none); their description stands in their place.
"""
import html
import re
import sys


def inline(text):
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for p in parts:
        if p.startswith("`") and p.endswith("`") and len(p) > 1:
            out.append("<code>" + html.escape(p[1:-1]) + "</code>")
            continue
        p = html.escape(p, quote=False)
        p = re.sub(r"!\[([^\]]*)\]\([^)]*\)", r"<em>(picture: \1)</em>", p)
        p = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", lambda m: '<a href="%s">%s</a>' % (
            m.group(2) if m.group(2).startswith(("http", "#")) else "#", m.group(1)), p)
        p = re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", p)
        p = re.sub(r"(?<![\w*])\*([^*\s][^*]*)\*(?![\w*])", r"<em>\1</em>", p)
        out.append(p)
    return "".join(out)


def convert(lines):
    out, para, i = [], [], 0

    def flush():
        if para:
            out.append("<p>" + inline(" ".join(para)) + "</p>")
            para.clear()

    while i < len(lines):
        line = lines[i].rstrip("\n")
        if line.startswith("```"):
            flush()
            code = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                code.append(lines[i].rstrip("\n"))
                i += 1
            out.append("<pre><code>" + html.escape("\n".join(code)) + "</code></pre>")
        elif m := re.match(r"(#{1,6}) (.*)", line):
            flush()
            n = len(m.group(1))
            anchor = re.sub(r"[^a-z0-9]+", "-", m.group(2).lower()).strip("-")
            out.append('<h%d id="%s">%s</h%d>' % (n, anchor, inline(m.group(2)), n))
        elif line.startswith("|"):
            flush()
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                    rows.append(cells)
                i += 1
            i -= 1
            body = ["<tr>" + "".join("<th>%s</th>" % inline(c) for c in rows[0]) + "</tr>"]
            body += ["<tr>" + "".join("<td>%s</td>" % inline(c) for c in r) + "</tr>" for r in rows[1:]]
            out.append("<table>" + "".join(body) + "</table>")
        elif re.match(r"\s*([-*]|\d+\.) ", line):
            flush()
            ordered = bool(re.match(r"\s*\d+\.", line))
            items = []
            while i < len(lines) and lines[i].strip():
                item = lines[i].rstrip("\n")
                if re.match(r"\s*([-*]|\d+\.) ", item):
                    items.append(re.sub(r"^\s*([-*]|\d+\.) ", "", item))
                else:
                    items[-1] += " " + item.strip()
                i += 1
            tag = "ol" if ordered else "ul"
            out.append("<%s>%s</%s>" % (tag, "".join("<li>%s</li>" % inline(t) for t in items), tag))
            continue
        elif not line.strip():
            flush()
        else:
            para.append(line.strip())
        i += 1
    flush()
    return "\n".join(out)


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        body = convert(f.readlines())
    page = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tilesmith: user guide</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body { max-width: 46em; margin: 1em auto; padding: 0 1em; font: 15px/1.5 system-ui, sans-serif;
       background: #1c1c1c; color: #ddd; }
a { color: #9cf; } code, pre { font-family: monospace; background: #2a2a2a; }
pre { padding: 0.5em; overflow-x: auto; } table { border-collapse: collapse; }
td, th { border: 1px solid #555; padding: 2px 6px; vertical-align: top; }
</style>
</head>
<body>
<p><a href="index.html">tilesmith</a></p>
%s
</body>
</html>
""" % body
    with open(target, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
