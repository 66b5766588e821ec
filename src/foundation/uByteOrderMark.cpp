#include "foundation/uByteOrderMark.h"

#include "foundation/uTextDecode.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads a UTF-16 source a piece at a time and hands out its UTF-8 form:
// a file of any size takes no more memory than a piece of it.
class TUtf16Reader final : public QIODevice {
public:
    TUtf16Reader(std::unique_ptr<QIODevice> source, bool bigEndian) : source_(std::move(source)), decoder_(bigEndian)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        Fill();
    }

    bool isSequential() const override { return true; }
    // A read error counts one byte more than there is: the reader is not at
    // its end, yet its next read fails, as the source's did.
    qint64 bytesAvailable() const override
    {
        return static_cast<qint64>(text_.size() - at_) + (failed_ ? 1 : 0) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return Take(data, maxSize, text_.size()); }
    // A line goes on across the pieces that it was converted in.
    qint64 readLineData(char* data, qint64 maxSize) override
    {
        qint64 total = 0;
        while (total < maxSize && at_ < text_.size()) {
            const std::size_t end = text_.find('\n', at_);
            total += Take(data + total, maxSize - total, end == std::string::npos ? text_.size() : end + 1);
            if (data[total - 1] == '\n')
                break;
        }
        return total == 0 && failed_ ? -1 : total;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 PieceBytes = 64 * 1024;

    // Copies the text from the read position up to end, at most maxSize
    // bytes of it.
    qint64 Take(char* data, qint64 maxSize, std::size_t end)
    {
        if (at_ == text_.size())
            return failed_ ? -1 : 0;
        const auto n = std::min(end - at_, static_cast<std::size_t>(std::max<qint64>(maxSize, 0)));
        std::memcpy(data, text_.data() + at_, n);
        at_ += n;
        Fill();
        return static_cast<qint64>(n);
    }

    // Once all text in hand is read, converts the next pieces of the source
    // until some text comes or the source ends.
    void Fill()
    {
        if (at_ < text_.size())
            return;
        text_.clear();
        at_ = 0;
        while (text_.empty() && !ended_) {
            piece_.resize(static_cast<std::size_t>(PieceBytes));
            const qint64 n = source_->read(piece_.data(), PieceBytes);
            if (n > 0) {
                decoder_.Decode(std::string_view(piece_.data(), static_cast<std::size_t>(n)), text_);
                continue;
            }
            ended_ = true;
            failed_ = n < 0 || !source_->atEnd();
            if (!failed_)
                decoder_.Finish(text_);
        }
    }

    std::unique_ptr<QIODevice> source_;
    uTextDecode::TUtf16Decoder decoder_;
    std::vector<char> piece_;
    std::string text_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace

bool uByteOrderMark::Skip(QIODevice& source)
{
    static const QByteArray Mark("\xEF\xBB\xBF");
    // Peeked, not read: a file without a mark keeps its first bytes.
    if (source.peek(Mark.size()) != Mark) {
        return false;
    }
    return source.skip(Mark.size()) == Mark.size();
}

std::unique_ptr<QIODevice> uByteOrderMark::Utf8Reader(std::unique_ptr<QIODevice> source)
{
    static const QByteArray LittleEndian("\xFF\xFE");
    static const QByteArray BigEndian("\xFE\xFF");
    const QByteArray start = source->peek(LittleEndian.size());
    if (start != LittleEndian && start != BigEndian) {
        Skip(*source);
        return source;
    }
    source->skip(start.size());
    return std::make_unique<TUtf16Reader>(std::move(source), start == BigEndian);
}
