// mdman: the manual page made from the manual, docs/manual.md, so that the
// two are written once.
//
//   mdman HEAD MANUAL OUT
//
// OUT is the lines of HEAD (the page's .TH, NAME and SYNOPSIS) and then
// MANUAL in roff, for the Markdown that the manual uses:
//   # title                 left out (the page has its own)
//   text before the first ## under DESCRIPTION
//   ## Section              .SH SECTION
//   ### Subsection          .SS Subsection
//   a paragraph             .PP and its lines
//   - item, 1. item         .IP with a bullet or the number; the item's
//                           lines indented by two
//   four blanks of indent   after a blank line: an example, line by line
//   | a | b | c |           a table: each row after the heading row and the
//                           rule a .TP, tagged with its first cell, then
//                           the second, then "heading: cell" for the rest
//   ![picture](file)        left out
// Within lines: `code` bold, *words* italic, [text](link) its text; a
// backslash, a line's leading dot or quote and every character beyond ASCII
// escaped (\[uXXXX]). Exit status 1, with a message, when a file cannot be
// read or written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A character of text in roff: a backslash as \e, a minus in code as \-,
// and a UTF-8 sequence as the code point's escape.
void put(std::string &out, const std::string &s, size_t &i, bool code) {
    unsigned char c = (unsigned char)s[i];
    if (c < 0x80) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && code)
            out += "\\-";
        else
            out += (char)c;
        i++;
        return;
    }
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    unsigned long cp = c & (0x3F >> n);
    size_t k = 1;
    for (; k <= (size_t)n && i + k < s.size(); k++)
        cp = cp << 6 | ((unsigned char)s[i + k] & 0x3F);
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\[u%04lX]", cp);
    out += hex;
    i += k;
}

// A line of an example (indented by four in the manual) as it stands, with
// a line that roff would take for a request begun with \&.
void example_line(std::ostream &out, const std::string &line) {
    std::string s = line.substr(4), r;
    for (size_t i = 0; i < s.size();)
        put(r, s, i, true);
    out << (r[0] == '.' || r[0] == '\'' ? "\\&" : "") << r << "\n";
}

// A line of Markdown text in roff.
std::string inline_text(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '`') {
            size_t e = s.find('`', i + 1);
            if (e != std::string::npos) {
                out += "\\fB";
                for (size_t k = i + 1; k < e;)
                    put(out, s, k, true);
                out += "\\fR";
                i = e + 1;
                continue;
            }
        }
        if (s[i] == '*' && i + 1 < s.size() && s[i + 1] != ' ' && s[i + 1] != '*') {
            size_t e = s.find('*', i + 1);
            if (e != std::string::npos) {
                out += "\\fI" + inline_text(s.substr(i + 1, e - i - 1)) + "\\fR";
                i = e + 1;
                continue;
            }
        }
        if (s[i] == '[') {
            size_t m = s.find("](", i);
            size_t e = m == std::string::npos ? m : s.find(')', m);
            if (e != std::string::npos) {
                out += inline_text(s.substr(i + 1, m - i - 1));
                i = e + 1;
                continue;
            }
        }
        put(out, s, i, false);
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string trim(const std::string &s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> cells(const std::string &row) {
    std::vector<std::string> r;
    std::string t = trim(row);
    size_t a = 1;
    for (size_t b; (b = t.find('|', a)) != std::string::npos; a = b + 1)
        r.push_back(trim(t.substr(a, b - a)));
    return r;
}

std::string upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::cerr << "usage: mdman HEAD MANUAL OUT\n";
        return 2;
    }
    std::ifstream head(argv[1]), manual(argv[2]);
    if (!head || !manual) {
        std::cerr << "mdman: cannot read " << (head ? argv[2] : argv[1]) << "\n";
        return 1;
    }
    std::ostringstream out;
    out << head.rdbuf();
    out << ".SH DESCRIPTION\n";
    enum { none, text, item, example } in = none;
    bool blank = true;
    std::vector<std::string> heading; // the table's heading row, if in one
    for (std::string line; std::getline(manual, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = trim(line);
        if (in == example && (line.rfind("    ", 0) == 0 || t.empty())) {
            if (t.empty()) {
                blank = true;
                continue;
            }
            if (blank)
                out << "\n";
            blank = false;
            example_line(out, line);
            continue;
        }
        if (in == example) {
            out << ".fi\n.RE\n";
            in = none;
        }
        if (t.empty()) {
            blank = true;
            if (in != item)
                in = none;
            heading.clear();
            continue;
        }
        if (blank && line.rfind("    ", 0) == 0) {
            out << ".PP\n.RS 4\n.nf\n";
            in = example;
            blank = false;
            example_line(out, line);
            continue;
        }
        bool was_blank = blank;
        blank = false;
        if (line.rfind("# ", 0) == 0 || line.rfind("![", 0) == 0)
            continue;
        if (line.rfind("## ", 0) == 0) {
            out << ".SH " << upper(inline_text(line.substr(3))) << "\n";
            in = none;
            continue;
        }
        if (line.rfind("### ", 0) == 0) {
            out << ".SS " << inline_text(line.substr(4)) << "\n";
            in = none;
            continue;
        }
        if (t[0] == '|') {
            std::vector<std::string> c = cells(t);
            if (heading.empty()) {
                heading = c;
                continue;
            }
            if (t.find_first_not_of("|-: ") == std::string::npos)
                continue;
            out << ".TP\n" << inline_text(c.empty() ? "" : c[0]) << "\n";
            if (c.size() > 1)
                out << inline_text(c[1]) << "\n";
            for (size_t k = 2; k < c.size(); k++)
                out << ".br\n"
                    << inline_text((k < heading.size() ? heading[k] + ": " : "") + c[k]) << "\n";
            in = none;
            continue;
        }
        size_t digits = line.find_first_not_of("0123456789");
        if (line.rfind("- ", 0) == 0) {
            out << ".IP \\(bu 2\n" << inline_text(line.substr(2)) << "\n";
            in = item;
            continue;
        }
        if (digits > 0 && digits != std::string::npos && line.compare(digits, 2, ". ") == 0) {
            out << ".IP " << line.substr(0, digits + 1) << " 4\n"
                << inline_text(line.substr(digits + 2)) << "\n";
            in = item;
            continue;
        }
        if (in == item && line.rfind("  ", 0) == 0) {
            out << inline_text(t) << "\n";
            continue;
        }
        if (in != text || was_blank)
            out << ".PP\n";
        in = text;
        out << inline_text(t) << "\n";
    }
    if (in == example)
        out << ".fi\n.RE\n";
    std::ofstream f(argv[3]);
    f << out.str();
    f.close();
    if (!f) {
        std::cerr << "mdman: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
