// The files that the sample e-mails sent, as CIM saved them in its download directory: the
// photo of the apple tart that the recipe came with, a baseline JPEG written here bit by bit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

struct Rgb {
    int red, green, blue;
};

// The picture in blocks of 8 × 8 pixels, each of one colour: a tart on a plate, on a checked
// tablecloth, seen from above. Flat blocks need only the DC coefficient, so the whole encoder is
// a Huffman code for the DC differences and the end-of-block code.
constexpr int kBlocks = 16;  // across and down: 128 × 128 pixels

Rgb BlockColour(int column, int row) {
    // Twice the distance from the centre, so that the blocks' centres are whole numbers.
    const int x = 2 * column + 1 - kBlocks, y = 2 * row + 1 - kBlocks;
    const int squared = x * x + y * y;
    if (squared >= 14 * 14) return (column + row) % 2 == 0 ? Rgb{196, 40, 44} : Rgb{246, 242, 236};  // cloth
    if (squared >= 12 * 12) return {234, 236, 240};                                                  // plate
    if (squared >= 10 * 10) return {186, 124, 58};                                                   // crust
    if (squared < 3 * 3) return {172, 104, 48};                                                      // glaze
    // The apple slices laid in a fan of eight, light and dark in turn.
    // The diagonals and the axes part them: steep or flat, turned over in each other quadrant.
    const bool light = (std::abs(y) > std::abs(x)) != ((x < 0) != (y < 0));
    return light ? Rgb{232, 184, 92} : Rgb{210, 150, 64};
}

// The three components of JFIF (ITU-R BT.601, full range).
struct YCbCr {
    int component[3];
};

int Clamped(double value) {
    const long rounded = std::lround(value);
    return rounded < 0 ? 0 : rounded > 255 ? 255 : static_cast<int>(rounded);
}

YCbCr ToYCbCr(Rgb c) {
    return {{Clamped(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue),
             Clamped(128 - 0.168736 * c.red - 0.331264 * c.green + 0.5 * c.blue),
             Clamped(128 + 0.5 * c.red - 0.418688 * c.green - 0.081312 * c.blue)}};
}

// The DC table of the JPEG standard's example tables (Annex K.3): code lengths 1 to 16, then
// the categories 0 to 11 in the order of their codes.
constexpr uint8_t kDcLengths[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr int kDcCategories = 12;

struct Code {
    uint32_t bits;
    int length;
};

// The canonical codes of a table of code lengths, by symbol.
std::vector<Code> CanonicalCodes(const uint8_t (&lengths)[16]) {
    std::vector<Code> codes;
    uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < lengths[length - 1]; ++i) codes.push_back({code++, length});
        code <<= 1;
    }
    return codes;
}

// The entropy-coded data, with a zero byte stuffed after every 0xFF.
class BitWriter {
public:
    void Put(uint32_t bits, int length) {
        for (int i = length - 1; i >= 0; --i) {
            current_ = static_cast<uint8_t>((current_ << 1) | ((bits >> i) & 1));
            if (++filled_ == 8) Flush();
        }
    }
    // The last byte filled with one bits, as the standard pads.
    std::string Finish() {
        while (filled_ != 0) Put(1, 1);
        return std::move(bytes_);
    }

private:
    void Flush() {
        bytes_.push_back(static_cast<char>(current_));
        if (current_ == 0xFF) bytes_.push_back('\0');
        current_ = 0;
        filled_ = 0;
    }
    std::string bytes_;
    uint8_t current_ = 0;
    int filled_ = 0;
};

void PutU16(std::string& out, int value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void PutSegment(std::string& out, uint8_t marker, const std::string& body) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(marker));
    PutU16(out, static_cast<int>(body.size()) + 2);
    out += body;
}

std::string TartePicture() {
    constexpr int kSize = kBlocks * 8;
    std::string jpeg = "\xFF\xD8";  // start of image
    PutSegment(jpeg, 0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
    // One quantisation table of ones: each DC coefficient is stored as it is.
    PutSegment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame = "\x08";  // eight bits a sample
    PutU16(frame, kSize);
    PutU16(frame, kSize);
    frame += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);  // Y, Cb, Cr, none subsampled
    PutSegment(jpeg, 0xC0, frame);
    std::string tables(1, '\x00');  // DC table 0
    tables.append(reinterpret_cast<const char*>(kDcLengths), 16);
    for (int category = 0; category < kDcCategories; ++category) tables.push_back(static_cast<char>(category));
    tables += std::string("\x10\x01", 2) + std::string(15, '\0') + std::string(1, '\0');  // AC table 0: EOB alone
    PutSegment(jpeg, 0xC4, tables);
    PutSegment(jpeg, 0xDA, std::string("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));

    const std::vector<Code> dcCodes = CanonicalCodes(kDcLengths);
    const Code endOfBlock{0, 1};
    BitWriter data;
    int predicted[3] = {0, 0, 0};
    for (int row = 0; row < kBlocks; ++row) {
        for (int column = 0; column < kBlocks; ++column) {
            const YCbCr colour = ToYCbCr(BlockColour(column, row));
            for (int c = 0; c < 3; ++c) {
                // A flat block's DC coefficient is eight times its level around 128.
                const int dc = 8 * (colour.component[c] - 128);
                const int difference = dc - predicted[c];
                predicted[c] = dc;
                int category = 0;
                while ((std::abs(difference) >> category) != 0) ++category;
                data.Put(dcCodes[category].bits, dcCodes[category].length);
                // A negative difference is sent as its one's complement in `category` bits.
                const int extra = difference >= 0 ? difference : difference + (1 << category) - 1;
                data.Put(static_cast<uint32_t>(extra), category);
                data.Put(endOfBlock.bits, endOfBlock.length);
            }
        }
    }
    jpeg += data.Finish();
    jpeg += "\xFF\xD9";  // end of image
    return jpeg;
}

}  // namespace

std::vector<SampleFile> AttachmentSamples() {
    // Where CIM saved it (C:\CIM\DOWNLOAD\TARTE.JPG, as the e-mail's item names it): beside the
    // cabinet's directory, as the mail export's --attachments finds it.
    return {{"cabinet/DOWNLOAD/TARTE.JPG", TartePicture()}};
}

}  // namespace dravlin::tools
