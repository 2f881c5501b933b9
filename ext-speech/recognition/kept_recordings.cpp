// The slot is reserved under STATELOCK together with the results; the files are written after
// the lock is left, each through a temporary file renamed over the old one, so a link planted
// in the folder is replaced rather than followed.
#include "ext-speech/recognition/kept_recordings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

void put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

KeptSlot RESERVEKEPTSLOT() {
  VoiceState& s = VS();
  KeptSlot slot;
  s.KEPTNAME.clear();
  if (s.KEEPFOLDER.empty() || s.KEEPSAMPLES.empty()) return slot;
  slot.keep = true;
  slot.folder = s.KEEPFOLDER;
  slot.index = s.KEEPINDEX;
  slot.samples = s.KEEPSAMPLES;
  s.KEEPINDEX = (s.KEEPINDEX + 1) % 10;
  s.KEPTNAME = "rec" + decimal(slot.index);
  return slot;
}

std::string kept_wav_bytes(const std::vector<int16_t>& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::string b;
  b.reserve(44 + data);
  b += "RIFF";
  put32(b, 36 + data);
  b += "WAVEfmt ";
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, 16000);
  put32(b, 32000);
  put16(b, 2);
  put16(b, 16);
  b += "data";
  put32(b, data);
  for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
  return b;
}

void WRITEFILEBYTES(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  ::unlink(temporary.c_str());  // a stale temporary, or a link put there: removed, not followed
  const int fd = ::open(temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = write_all(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
  }
}

void KEEPRECORDING(const KeptSlot& slot, const std::string& text) {
  if (!slot.keep) return;
  std::string folder = slot.folder;
  if (folder.back() != '/') folder += '/';
  ::mkdir(folder.c_str(), 0700);  // one level; a failure shows when the files are written
  const std::string stem = folder + "rec" + decimal(slot.index);
  WRITEFILEBYTES(stem + ".wav", kept_wav_bytes(slot.samples));
  WRITEFILEBYTES(stem + ".txt", text);
}

}  // namespace zrn::voice
