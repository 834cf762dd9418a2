// Judges one answer as a testlib checker (Codeforces, Polygon, UOJ, Hydro's
// testlib type, Yandex Contest): check INPUT OUTPUT ANSWER [RESULT [-appes]].
// The jury's ANSWER is never read. Exit 0 ok, 1 wrong answer, 3 FAIL (the
// test or a file is broken). Standard error gets one line, "ok MESSAGE",
// "wrong answer MESSAGE" or "FAIL MESSAGE"; RESULT, when given, gets the
// message alone, or with -appes the XML result element.

#include <cstdio>
#include <cstring>

#include "judgement.h"

namespace testlib_entry {

struct kind {
    const char* word;  // the outcome as standard error says it
    const char* xml;   // and as the -appes result says it
    int status;
};

kind kind_of(outcome o) {
    switch (o) {
        case outcome::accepted: return {"ok", "accepted", 0};
        case outcome::rejected: return {"wrong answer", "wrong-answer", 1};
        case outcome::failed: break;
    }
    return {"FAIL", "fail", 3};
}

// The message with XML's reserved characters escaped; it is ASCII already.
void put_xml(const char* s, std::FILE* f) {
    for (; *s != '\0'; ++s) {
        switch (*s) {
            case '&': std::fputs("&amp;", f); break;
            case '<': std::fputs("&lt;", f); break;
            case '>': std::fputs("&gt;", f); break;
            case '"': std::fputs("&quot;", f); break;
            default: std::fputc(*s, f);
        }
    }
}

bool write_result(const char* path, bool appes, const kind& k, const char* text) {
    if (!appes) return write_line(path, text);
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"%s\">", k.xml);
    put_xml(text, f);
    std::fputs("</result>\n", f);
    const bool written = std::ferror(f) == 0;
    return std::fclose(f) == 0 && written;
}

}  // namespace testlib_entry

int main(int argc, char** argv) {
    using namespace testlib_entry;
    if (argc < 4) {
        std::fputs("FAIL usage: check INPUT OUTPUT ANSWER [RESULT_FILE [-appes]]\n", stderr);
        return 3;
    }
    const judgement j = judge(argv[1], argv[2]);
    const kind k = kind_of(j.result);
    const bool appes = argc > 5 && std::strcmp(argv[5], "-appes") == 0;
    if (argc > 4 && !write_result(argv[4], appes, k, j.jury.text)) {
        std::fprintf(stderr, "FAIL can't write the result file %s\n", argv[4]);
        return 3;
    }
    std::fprintf(stderr, "%s %s\n", k.word, j.jury.text);
    return k.status;
}
