// SPDX-License-Identifier: MIT
// Judges one answer as a TIOJ special judge of the new style: prog META,
// where META is the JSON object TIOJ writes for the test, naming the files
// in input_file and user_output_file (answer_file, the jury's output, is
// never read; standard input is /dev/null). Standard output gets TIOJ's
// JSON verdict, {"verdict": "AC" or "WA", "score": 100 or 0,
// "message_type": "text", "message": the contestant's text}, shown to the
// staff and the submitter; a program that TIOJ found cut off or crashed
// (META's original_verdict, e.g. "TLE") keeps that verdict, score 0. When
// the test or a file is broken, the verdict is "EE" (TIOJ's Execution
// Error, which tells the site's staff to look) with the contestant's text,
// since the submitter reads the message too: the jury's, which names the
// test's counts, goes to standard error, for the staff who run it by hand.
// A META that can't be read as TIOJ writes it is "EE" with what is wrong
// with it. Exit 0 whenever a verdict is written: TIOJ takes any other
// status as a wrong answer and reads nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_tioj");

namespace tioj_entry {

// A path in META: PATH_MAX bytes and its NUL.
constexpr std::size_t path_room = 4096;

// What META must or may name, and where it lands.
struct wanted {
    const char* key;
    bool path;  // a file's path, never empty; else any short text, "" when absent
    char value[path_room];
    bool seen;
};
wanted fields[] = {
    {"input_file", true, {}, false},
    {"user_output_file", true, {}, false},
    // TIOJ calls a new-style judge even when the contestant's program did
    // not end normally, and takes the judge's verdict over that one: this
    // one must come back.
    {"original_verdict", false, {}, false},
};
constexpr int input_at = 0;
constexpr int output_at = 1;
constexpr int ended_at = 2;

// The verdicts TIOJ gives a program before its output is judged
// (SetupScoring's execute step): none when it ended normally.
const char* const run_verdicts[] = {"", "TLE", "MLE", "OLE", "RE", "SIG", "EE"};

// Why META can't be taken, for the jury; nullptr while it can.
const char* meta_fault = nullptr;

bool fault(const char* why) {
    if (meta_fault == nullptr) meta_fault = why;
    return false;
}

// META read front to back through a small block buffer.
class meta_file {
public:
    bool open(const char* path) { return file_.open(path); }
    void close() { file_.close(); }

    int peek() {
        if (pos_ < len_) return buf_[pos_];
        if (ended_) return -1;
        const std::ptrdiff_t got = file_.read(buf_, sizeof buf_);
        if (got <= 0) {
            ended_ = true;
            if (got < 0) failed_ = true;
            return -1;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(got);
        return buf_[0];
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++pos_;
        return c;
    }
    void skip_space() {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) ++pos_;
    }
    bool failed() const { return failed_; }

private:
    os_file file_;
    unsigned char buf_[4096] = {};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};
meta_file meta;

const char* const not_json = "META is not JSON as TIOJ writes it";

int hex_digit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits after "\u".
long read_hex4() {
    long v = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hex_digit(meta.get());
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Where a string's decoded bytes go: the room bytes at out, NUL-ended,
// when it is kept, else nowhere.
struct sink {
    char* out = nullptr;
    std::size_t room = 0;
    std::size_t size = 0;
    bool too_long = false;
    bool has_nul = false;

    void put(long c) {
        if (out == nullptr) return;
        if (c == 0) has_nul = true;
        if (size + 1 >= room) {
            too_long = true;
            return;
        }
        out[size++] = static_cast<char>(c);
    }
    void put_code_point(long cp) {
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
};

// The rest of a string whose opening quote is read, decoded into s.
bool read_string(sink& s) {
    for (;;) {
        const int c = meta.get();
        if (c < 0x20) return fault(not_json);  // the end of the file, or a raw control byte
        if (c == '"') return true;
        if (c != '\\') {
            s.put(c);
            continue;
        }
        const int e = meta.get();
        switch (e) {
            case '"': case '\\': case '/': s.put(e); break;
            case 'b': s.put('\b'); break;
            case 'f': s.put('\f'); break;
            case 'n': s.put('\n'); break;
            case 'r': s.put('\r'); break;
            case 't': s.put('\t'); break;
            case 'u': {
                long cp = read_hex4();
                if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return fault(not_json);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A pair of surrogates for a code point past the first plane.
                    if (meta.get() != '\\' || meta.get() != 'u') return fault(not_json);
                    const long low = read_hex4();
                    if (low < 0xDC00 || low > 0xDFFF) return fault(not_json);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                s.put_code_point(cp);
                break;
            }
            default: return fault(not_json);
        }
    }
}

bool json_digit(int c) { return c >= '0' && c <= '9'; }

// Digits, at least one.
bool read_digits() {
    if (!json_digit(meta.peek())) return false;
    while (json_digit(meta.peek())) meta.get();
    return true;
}

// A number, true, false or null, as JSON spells them.
bool read_scalar() {
    const int c = meta.peek();
    if (c == '-' || json_digit(c)) {
        if (c == '-') meta.get();
        if (meta.peek() == '0') {
            meta.get();
        } else if (!read_digits()) {
            return fault(not_json);
        }
        if (meta.peek() == '.') {
            meta.get();
            if (!read_digits()) return fault(not_json);
        }
        if (meta.peek() == 'e' || meta.peek() == 'E') {
            meta.get();
            if (meta.peek() == '+' || meta.peek() == '-') meta.get();
            if (!read_digits()) return fault(not_json);
        }
        return true;
    }
    const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
    for (const char* w = word; *w != '\0'; ++w) {
        if (meta.get() != *w) return fault(not_json);
    }
    return true;
}

bool same_text(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == '\0') return true;
    }
    return false;
}

// Nesting past this is refused rather than followed.
constexpr int max_depth = 64;

// Reads the whole of META, one object, keeping the wanted keys' strings
// from its top level. No recursion: a hostile nesting costs no stack.
bool read_meta() {
    std::uint64_t objects = 1;  // bit d: the container at depth d + 1 is an object
    int depth = 1;
    bool first = true;  // right after an opening bracket
    meta.skip_space();
    if (meta.get() != '{') return fault("META is not a JSON object");
    while (depth > 0) {
        meta.skip_space();
        const bool in_object = ((objects >> (depth - 1)) & 1) != 0;
        const int close = static_cast<unsigned char>(in_object ? '}' : ']');
        if (meta.peek() == close) {
            meta.get();
            --depth;
            first = false;
            continue;
        }
        if (!first) {
            if (meta.get() != ',') return fault(not_json);
            meta.skip_space();
        }
        first = false;
        wanted* keep = nullptr;
        if (in_object) {
            if (meta.get() != '"') return fault(not_json);
            char key[24] = {};
            sink k;
            k.out = key;
            k.room = sizeof key;
            if (!read_string(k)) return false;
            if (depth == 1 && !k.too_long && !k.has_nul) {
                for (wanted& w : fields) {
                    if (same_text(key, w.key)) keep = &w;
                }
            }
            meta.skip_space();
            if (meta.get() != ':') return fault(not_json);
            meta.skip_space();
        }
        const int c = meta.peek();
        if (keep != nullptr) {
            if (keep->seen) return fault("META gives input_file, user_output_file or original_verdict twice");
            keep->seen = true;
            if (c != '"') return fault("META gives input_file, user_output_file or original_verdict as no string");
        }
        if (c == '{' || c == '[') {
            if (depth == max_depth) return fault("META nests deeper than 64");
            meta.get();
            const std::uint64_t bit = std::uint64_t{1} << depth;
            objects = c == '{' ? objects | bit : objects & ~bit;
            ++depth;
            first = true;
        } else if (c == '"') {
            meta.get();
            sink s;
            if (keep != nullptr) {
                s.out = keep->value;
                s.room = sizeof keep->value;
            }
            if (!read_string(s)) return false;
            if (s.too_long) return fault("META gives a file or a verdict longer than 4095 bytes");
            // A verdict with a NUL in it is none that TIOJ gives: that is told below.
            if (keep != nullptr && keep->path && (s.has_nul || s.size == 0)) {
                return fault("META names a file by an empty path or one holding a NUL");
            }
        } else if (!read_scalar()) {
            return false;
        }
    }
    meta.skip_space();
    if (meta.peek() != -1) return fault("META goes on after its object");
    if (meta.failed()) return fault("META can't be read");
    if (!fields[input_at].seen) return fault("META names no input_file");
    if (!fields[output_at].seen) return fault("META names no user_output_file");
    for (const char* v : run_verdicts) {
        if (same_text(fields[ended_at].value, v)) return true;
    }
    return fault("META's original_verdict is none that TIOJ gives");
}

// Reads META at path into fields; false with meta_fault set when it can't be taken.
bool take_meta(const char* path) {
    if (!meta.open(path)) return fault("META can't be opened");
    const bool taken = read_meta();
    // A syntax error met at the end of the file may be a read error.
    if (!taken && meta.failed()) meta_fault = "META can't be read";
    meta.close();
    return taken;
}

// The pieces of text joined as the inside of a JSON string (quote,
// backslash and control bytes escaped), in a buffer of its own; cut, if
// ever, short of what would leave no room in out_text for the JSON around it.
const char* json_text(const char* text, const char* more) {
    static char escaped[out_text::room - 96];
    static const char hex[] = "0123456789abcdef";
    std::size_t n = 0;
    for (const char* s : {text, more}) {
        for (; *s != '\0' && n + 7 < sizeof escaped; ++s) {
            const auto c = static_cast<unsigned char>(*s);
            if (c == '"' || c == '\\') {
                escaped[n++] = '\\';
                escaped[n++] = *s;
            } else if (c < 0x20) {
                for (const char e : {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]}) escaped[n++] = e;
            } else {
                escaped[n++] = *s;
            }
        }
    }
    escaped[n] = '\0';
    return escaped;
}

// Writes TIOJ's verdict, its message the pieces of text joined; 0 when all
// of it was written, else 1. Every message is one of the core's lines or a
// fault above: it fits out_text whole, escaped, so the JSON is never cut.
int write_verdict(const char* word, const char* score, const char* text, const char* more = "") {
    out_text out;
    out.add("{\"verdict\": \"").add(word).add("\", \"score\": ").add(score);
    out.add(", \"message_type\": \"text\", \"message\": \"").add(json_text(text, more)).add("\"}\n");
    return out.to_stream(1) ? 0 : 1;
}

}  // namespace tioj_entry

int main(int argc, char** argv) {
    using namespace tioj_entry;
    quiet_writes();
    if (argc < 2) return write_verdict("EE", "0", "usage: prog META.json; ", checker_id);
    if (!take_meta(argv[1])) return write_verdict("EE", "0", meta_fault);
    const judgement& j = judge(fields[input_at].value, fields[output_at].value);
    if (j.result == outcome::failed) {
        out_text().add(j.jury).add("\n").to_stream(2);
        return write_verdict("EE", "0", j.contestant.text);
    }
    // A program cut off or crashed keeps that verdict, whatever its output.
    const char* ended = fields[ended_at].value;
    if (*ended != '\0') return write_verdict(ended, "0", j.contestant.text);
    if (j.result == outcome::accepted) return write_verdict("AC", "100", j.contestant.text);
    return write_verdict("WA", "0", j.contestant.text);
}
