/*
 * Scans one page through SANE and returns it as a one-bit QImage. scanPage opens a library session
 * and a Scanner, then sets source, mode, resolution and a letter-sized window by option name,
 * reads back the resolution the scanner settled on, starts the scan, reads the whole frame into
 * memory and converts it with toPage. The Scanner helpers look options up afresh on every call,
 * because setting one can make the backend renumber them. Each failure becomes an EImageError
 * whose text comes from fail or names the cause.
 */
#include "platform/scan/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/scan/image_error.h"
#include "platform/scan/tiff_page.h"

namespace {

// A letter page, 8.5 by 11 inches, in millimetres: 8.5 × 25.4 = 215.9 and 11 × 25.4 = 279.4.
constexpr double kLetterWidthMm = 215.9;
constexpr double kLetterHeightMm = 279.4;
// Fixed-point millimetres fall a hair short of the page's far edge, which would lose its last
// row of pixels; this much more is far below a pixel.
constexpr double kEdgeMm = 0.01;
// More bytes than any page the scan asks for could have: a backend that sends on is stopped.
constexpr size_t kMaxScanBytes = 256u * 1024 * 1024;

// The message is the caller's text, a colon, then SANE's own wording for the status.
[[noreturn]] void fail(const std::string& what, SANE_Status status) {
    throw EImageError(what + ": " + sane_strstatus(status) + ".");
}

// sane_init for one scan and sane_exit after it.
struct SaneSession {
    // The version is not used, and no authorisation callback is given.
    SaneSession() {
        SANE_Int version = 0;
        const SANE_Status s = sane_init(&version, nullptr);
        if (s != SANE_STATUS_GOOD) fail("The scanner library cannot start", s);
    }
    // Runs after the Scanner in scanPage has closed its handle, because the session is constructed
    // first and destroyed last.
    ~SaneSession() { sane_exit(); }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
};

// An explicit device wins, then a non-empty SANE_DEFAULT_DEVICE, then the first scanner SANE
// lists; SANE_TRUE asks for local devices only.
std::string chooseDevice(const std::string& device) {
    if (!device.empty()) return device;
    if (const char* d = std::getenv("SANE_DEFAULT_DEVICE"); d && *d) return d;
    const SANE_Device** list = nullptr;
    const SANE_Status s = sane_get_devices(&list, SANE_TRUE);
    if (s != SANE_STATUS_GOOD) fail("The scanners cannot be listed", s);
    // An empty or missing list is reported as no scanner rather than a library error.
    if (!list || !list[0]) throw EImageError("No scanner was found.");
    // Copied into a std::string before the list, which SANE owns, can change.
    return list[0]->name;
}

// ASCII case-insensitive equality: "lineart" matches "Lineart", but "Gray" does not match
// "Grayscale", because the loop stops when one ends and only equal ends pass.
bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// An open scanner and its options, found by name (the indexes may change when an option
// makes the backend reload them).
class Scanner {
  public:
    // The failure message names the device, which the unreachable-scanner test looks for.
    explicit Scanner(const std::string& name) {
        const SANE_Status s = sane_open(name.c_str(), &handle_);
        if (s != SANE_STATUS_GOOD) fail("The scanner " + name + " cannot be opened", s);
    }
    // sane_cancel first ends a scan that an exception left running, before the handle is closed.
    ~Scanner() {
        sane_cancel(handle_);
        sane_close(handle_);
    }
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    SANE_Handle handle() const { return handle_; }

    // The option's index when the scanner has it active and settable, else 0.
    SANE_Int find(const char* name, const SANE_Option_Descriptor** desc) const {
        // Counting starts at 1 because SANE keeps the option count at index 0, so 0 can safely
        // mean "not found"; the loop ends at the first index without a descriptor.
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
            if (!d) return 0;
            if (d->name && std::strcmp(d->name, name) == 0) {
                // A named option that is inactive or read-only counts as absent, so callers skip
                // it rather than fail on setting it.
                if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) return 0;
                *desc = d;
                return i;
            }
        }
    }

    // Sets a text option to the first of `wanted` that it offers; false when none is offered
    // or the scanner has no such option.
    bool chooseText(const char* option, std::initializer_list<const char*> wanted) {
        const SANE_Option_Descriptor* d = nullptr;
        const SANE_Int i = find(option, &d);
        // Only string options with a list of allowed values are handled; free-text options are
        // left alone.
        if (!i || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return false;
        // The outer loop runs over `wanted`, so the caller's order of preference wins over the
        // order the scanner lists its values in.
        for (const char* w : wanted)
            for (const SANE_String_Const* v = d->constraint.string_list; *v; ++v)
                if (sameText(*v, w)) {
                    // The buffer has the option's declared size (at least 1) and starts zeroed, so
                    // copying at most size − 1 bytes leaves it terminated; the scanner's own
                    // spelling is sent, not the wanted one.
                    std::vector<char> value(static_cast<size_t>(std::max<SANE_Int>(d->size, 1)));
                    std::strncpy(value.data(), *v, value.size() - 1);
                    set(option, i, value.data());
                    return true;
                }
        return false;
    }

    // Sets a number option (whole or fixed-point) to the allowed value nearest `value`; false
    // when the scanner has no such option.
    bool setNumber(const char* option, double value) {
        const SANE_Option_Descriptor* d = nullptr;
        const SANE_Int i = find(option, &d);
        // Only single-word options are handled; array options of several words are refused.
        if (!i || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) ||
            d->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
            return false;
        const bool fixed = d->type == SANE_TYPE_FIXED;
        auto toWord = [&](double v) {
            // Fixed-point values go through SANE_FIX; whole numbers are rounded to the nearest
            // integer.
            return fixed ? SANE_FIX(v) : static_cast<SANE_Word>(std::lround(v));
        };
        auto toNumber = [&](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
        SANE_Word word = toWord(value);
        // A range clamps the value to its ends; an option without a constraint gets the value as
        // given.
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            word = std::clamp(word, d->constraint.range->min, d->constraint.range->max);
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            const SANE_Word* list = d->constraint.word_list;
            // The first word of the list is its count; an empty list leaves the option unset and
            // returns false.
            if (list[0] < 1) return false;
            word = list[1];
            // Picks the entry nearest the asked value, keeping the earlier one on a tie: from 150,
            // 300 and 600, asking 200 gives 150.
            for (SANE_Int k = 1; k <= list[0]; ++k)
                if (std::fabs(toNumber(list[k]) - value) < std::fabs(toNumber(word) - value))
                    word = list[k];
        }
        set(option, i, &word);
        return true;
    }

    // The range of a number option in millimetres; false when it has none.
    bool rangeMm(const char* option, double& low, double& high) const {
        const SANE_Option_Descriptor* d = nullptr;
        // Only a millimetre option with a range answers; a pixel-based window or an unconstrained
        // option gives false and leaves the bounds unchanged.
        if (!find(option, &d) || d->unit != SANE_UNIT_MM ||
            d->constraint_type != SANE_CONSTRAINT_RANGE)
            return false;
        const bool fixed = d->type == SANE_TYPE_FIXED;
        // Whole-number ranges convert to double as they are.
        low = fixed ? SANE_UNFIX(d->constraint.range->min) : d->constraint.range->min;
        high = fixed ? SANE_UNFIX(d->constraint.range->max) : d->constraint.range->max;
        return true;
    }

  private:
    void set(const char* option, SANE_Int index, void* value) {
        // The reload flags in `info` are not needed, because every lookup goes by name.
        SANE_Int info = 0;
        const SANE_Status s =
            sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value, &info);
        if (s != SANE_STATUS_GOOD)
            fail(std::string("The scanner refuses the setting ") + option, s);
    }

    SANE_Handle handle_ = nullptr;
};

// The scan window: a letter page from the top-left corner of the bed.
void chooseLetterPage(Scanner& scanner) {
    // The top-left corner goes to the lowest position the bed allows, and the bottom-right corner
    // is measured from wherever it actually landed, capped at the bed's far edge. With the 100 mm
    // test bed, BR_X is min(100, 0 + 215.9 + 0.01) = 100.
    double low = 0, high = 0;
    double left = 0, top = 0;
    if (scanner.rangeMm(SANE_NAME_SCAN_TL_X, low, high) &&
        scanner.setNumber(SANE_NAME_SCAN_TL_X, low))
        left = low;
    if (scanner.rangeMm(SANE_NAME_SCAN_TL_Y, low, high) &&
        scanner.setNumber(SANE_NAME_SCAN_TL_Y, low))
        top = low;
    if (scanner.rangeMm(SANE_NAME_SCAN_BR_X, low, high))
        scanner.setNumber(SANE_NAME_SCAN_BR_X, std::min(high, left + kLetterWidthMm + kEdgeMm));
    if (scanner.rangeMm(SANE_NAME_SCAN_BR_Y, low, high))
        scanner.setNumber(SANE_NAME_SCAN_BR_Y, std::min(high, top + kLetterHeightMm + kEdgeMm));
}

// The resolution the scanner settled on.
int readResolution(Scanner& scanner, int asked) {
    // setNumber may have clamped the resolution or snapped it to a list entry, so the value is
    // read back; `asked` is returned when it cannot be read.
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int i = scanner.find(SANE_NAME_SCAN_RESOLUTION, &d);
    if (!i || d->size != static_cast<SANE_Int>(sizeof(SANE_Word))) return asked;
    SANE_Word w = 0;
    if (sane_control_option(scanner.handle(), i, SANE_ACTION_GET_VALUE, &w, nullptr) !=
        SANE_STATUS_GOOD)
        return asked;
    const double dpi = d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : w;
    // A reading below 1 is treated as unreadable.
    return dpi >= 1 ? static_cast<int>(std::lround(dpi)) : asked;
}

std::string readFrame(Scanner& scanner, const SANE_Parameters& p) {
    std::string data;
    // SANE gives lines as −1 when it does not know the count, so memory is reserved only for a
    // known count, in size_t, and never beyond kMaxScanBytes.
    if (p.lines > 0) data.reserve(std::min(kMaxScanBytes, size_t(p.lines) * p.bytes_per_line));
    std::vector<SANE_Byte> buf(64 * 1024);
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status s =
            sane_read(scanner.handle(), buf.data(), static_cast<SANE_Int>(buf.size()), &got);
        if (s == SANE_STATUS_EOF) break;
        if (s != SANE_STATUS_GOOD) fail("The scan did not finish", s);
        data.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
        // Checked after each append, so the data can pass the limit by at most one 64 KiB chunk
        // before the scan is stopped.
        if (data.size() > kMaxScanBytes) throw EImageError("The scanner sent more than a page.");
    }
    return data;
}

// Black is 1 in a SANE line-art frame; grey and colour frames are cut at half brightness.
QImage toPage(const SANE_Parameters& p, const std::string& data) {
    // Lines are counted from the bytes received, not from p.lines, and a trailing partial line is
    // dropped: 468,600 bytes at 213 per line make 2200 lines.
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0)
        throw EImageError("The scanner delivered no page.");
    const int lines = static_cast<int>(data.size() / static_cast<size_t>(p.bytes_per_line));
    if (lines == 0) throw EImageError("The scanner delivered no page.");
    // The size is checked before the page is allocated.
    checkPictureSize(p.pixels_per_line, lines);
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Only grey or RGB frames of 1 or 8 bits are accepted, 1 bit only for grey, with lines long
    // enough for their pixels: 1700 RGB pixels at 8 bits need (1700 × 8 × 3 + 7) / 8 = 5100 bytes.
    if ((p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) ||
        (p.depth != 1 && p.depth != 8) || (p.depth == 1 && channels != 1) ||
        p.bytes_per_line < (p.pixels_per_line * p.depth * channels + 7) / 8)
        throw EImageError("The scanner delivered a picture of a kind that cannot be stored.");

    QImage page(p.pixels_per_line, lines, QImage::Format_Mono);
    if (page.isNull()) throw EImageError("Not enough memory for the page.");
    // Index 0 is white and 1 black, the same meaning as in SANE line art, so 1-bit rows can be
    // copied without inverting.
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int rowBytes = (p.pixels_per_line + 7) / 8;
    for (int y = 0; y < lines; ++y) {
        const auto* src =
            reinterpret_cast<const uchar*>(data.data()) + size_t(y) * size_t(p.bytes_per_line);
        uchar* dst = page.scanLine(y);
        if (p.depth == 1) {
            // Both SANE line art and Format_Mono put the leftmost pixel in the most significant
            // bit; only rowBytes are copied, so padding at the end of a SANE line is dropped.
            std::memcpy(dst, src, static_cast<size_t>(rowBytes));
            continue;
        }
        // The row starts all white and only dark pixels set their bit, leftmost first: x = 10 sets
        // mask 0x20 in byte 1.
        std::memset(dst, 0, static_cast<size_t>(rowBytes));
        for (int x = 0; x < p.pixels_per_line; ++x) {
            const uchar* px = src + x * channels;
            // Colour is reduced with Qt's weighted grey before the half-brightness cut.
            const int grey = channels == 1 ? px[0] : qGray(px[0], px[1], px[2]);
            if (grey < 128) dst[x / 8] |= static_cast<uchar>(0x80 >> (x % 8));
        }
    }
    return page;
}

}  // namespace

QImage scanPage(const std::string& device, int dpi) {
    // The session must exist before the Scanner opens and outlive it, which declaration order
    // gives.
    SaneSession session;
    Scanner scanner(chooseDevice(device));
    // The result is ignored, so a scanner without either source, or without a source option, scans
    // from its current source.
    scanner.chooseText(SANE_NAME_SCAN_SOURCE, {"Flatbed", "Normal"});
    // Line art is tried under its usual names first, then grey, which toPage cuts to black and
    // white; when neither exists the scanner's current mode is used, and toPage may refuse its
    // frame.
    if (!scanner.chooseText(SANE_NAME_SCAN_MODE,
                            {SANE_VALUE_SCAN_MODE_LINEART, "Binary", "Black & White"}))
        scanner.chooseText(SANE_NAME_SCAN_MODE, {SANE_VALUE_SCAN_MODE_GRAY});
    // All three resolution options are tried; those the scanner lacks are passed over.
    scanner.setNumber(SANE_NAME_SCAN_RESOLUTION, dpi);
    scanner.setNumber(SANE_NAME_SCAN_X_RESOLUTION, dpi);
    scanner.setNumber(SANE_NAME_SCAN_Y_RESOLUTION, dpi);
    chooseLetterPage(scanner);
    // Read before sane_start, after every setting has been made.
    const int settled = readResolution(scanner, dpi);

    SANE_Status s = sane_start(scanner.handle());
    if (s != SANE_STATUS_GOOD) fail("The scan cannot start", s);
    SANE_Parameters p{};
    s = sane_get_parameters(scanner.handle(), &p);
    if (s != SANE_STATUS_GOOD) fail("The scanner gives no page size", s);
    // Only a frame that carries the whole picture is read; three-pass colour would deliver
    // separate frames.
    if (!p.last_frame)
        throw EImageError("The scanner sends its colours one at a time, which is not supported.");
    QImage page = toPage(p, readFrame(scanner, p));
    // The resolution stored is the one the scanner settled on, which may differ from `dpi`.
    tiffpage::setDotsPerInch(page, settled);
    return page;
}
