#include "batch/batch_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/number_text.h"

namespace breko {

namespace {

// The blanks around a number, which the field drops; a CR stays behind when the input has
// CR LF line ends.
constexpr std::string_view kBlanks = " \t\r";
bool is_blank(int c) {
  return c >= 0 && kBlanks.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::ptrdiff_t DescriptorSource::read(char* to, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, to, size);
    if (n >= 0) return n;
    if (errno != EINTR) return -1;
  }
}

std::ptrdiff_t TextSource::read(char* to, std::size_t size) {
  const std::size_t n = std::min(size, text_.size() - pos_);
  std::memcpy(to, text_.data() + pos_, n);
  pos_ += n;
  return static_cast<std::ptrdiff_t>(n);
}

void occupy_closed_standard_descriptors() {
  for (const int fd : {0, 1, 2}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is fd: the lower ones are open by now.
    const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

std::optional<std::int32_t> ind_line_value(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(kBlanks);
  // The field takes no more characters than it holds; what comes after them is never typed.
  const std::string_view typed = line.substr(first, last - first + 1).substr(0, kNumberFieldLength);
  return stored_value(read_number_text(typed));
}

bool IndLineReader::fill() {
  if (pos_ < size_) return true;
  if (ended_ || failed_) return false;
  const std::ptrdiff_t n = source_.read(buffer_.data(), buffer_.size());
  if (n < 0) failed_ = true;
  if (n == 0) ended_ = true;
  if (n <= 0) return false;
  pos_ = 0;
  size_ = static_cast<std::size_t>(n);
  return true;
}

int IndLineReader::next() {
  if (!fill()) return failed_ ? kReadError : kEndOfData;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

IndRead IndLineReader::read() {
  int c = next();
  if (c == kEndOfData) return {IndRead::Kind::kEnd};
  while (is_blank(c)) c = next();
  std::string typed;
  while (c >= 0 && c != '\n' && typed.size() < kNumberFieldLength) {
    typed += static_cast<char>(c);
    c = next();
  }
  // The rest of a long line: only whether a character other than a blank follows matters, since
  // the blanks that end a line are dropped before the field's characters are taken.
  bool more = false;
  while (c >= 0 && c != '\n') {
    if (!is_blank(c)) {
      more = true;
      // Nothing but the line end matters from here on: jump to it.
      for (;;) {
        const void* end = std::memchr(buffer_.data() + pos_, '\n', size_ - pos_);
        if (end != nullptr) {
          pos_ = static_cast<std::size_t>(static_cast<const char*>(end) - buffer_.data()) + 1;
          c = '\n';
          break;
        }
        pos_ = size_;
        if (!fill()) {
          c = failed_ ? kReadError : kEndOfData;
          break;
        }
      }
      break;
    }
    c = next();
  }
  if (c == kReadError) return {IndRead::Kind::kError};
  if (more) typed += '#';
  const std::optional<std::int32_t> value = ind_line_value(typed);
  if (!value) return {IndRead::Kind::kEmpty};
  return {IndRead::Kind::kNumber, *value};
}

IndRead SharedInput::line(std::size_t n) {
  if (n < kept_.size()) return kept_[n];
  if (final_) return *final_;
  const IndRead r = reader_.read();
  if (r.kind == IndRead::Kind::kEnd || r.kind == IndRead::Kind::kError) {
    final_ = r;
  } else if (keep_) {
    kept_.push_back(r);
  }
  return r;
}

}  // namespace breko
