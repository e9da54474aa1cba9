#include "engine/prefs/WalInspector.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksums over big-endian words
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The log's running checksum over n bytes (n a multiple of 8), continuing from s.
void Checksum(bool bigEndian, const unsigned char* p, std::size_t n, std::uint32_t s[2]) {
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    const std::uint32_t a = bigEndian ? Be32(p + i) : Le32(p + i);
    const std::uint32_t b = bigEndian ? Be32(p + i + 4) : Le32(p + i + 4);
    s[0] += a + s[1];
    s[1] += b + s[0];
  }
}

}  // namespace

WalInspector::Report WalInspector::Inspect(const std::filesystem::path& walFile) {
  std::ifstream in(walFile, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return InspectBytes(bytes);
}

WalInspector::Report WalInspector::InspectBytes(const std::string& bytes) {
  Report r;
  r.fileBytes = bytes.size();
  if (bytes.empty()) return r;
  r.present = true;
  auto lost = [&r](const char* why) {
    r.unreplayed = true;
    r.why = why;
    return r;
  };
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kHeaderBytes) return lost("its header is cut");
  const std::uint32_t magic = Be32(d);
  if (magic != kMagicLittle && magic != kMagicBig) return lost("its header is damaged");
  const bool bigEndian = magic == kMagicBig;
  const std::uint32_t pageSize = Be32(d + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return lost("its header is damaged");
  std::uint32_t sum[2] = {0, 0};
  Checksum(bigEndian, d, 24, sum);
  if (sum[0] != Be32(d + 24) || sum[1] != Be32(d + 28)) return lost("its header is damaged");

  const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
  std::size_t at = kHeaderBytes;
  r.replayedBytes = kHeaderBytes;
  bool uncommitted = false;
  while (at + kFrameHeaderBytes <= bytes.size()) {
    const unsigned char* f = d + at;
    // Other salts: a frame of an earlier generation that the log restarted over. Normal.
    if (Be32(f + 8) != Be32(d + 16) || Be32(f + 12) != Be32(d + 20)) break;
    if (at + frameBytes > bytes.size()) return lost("its last frame is cut");
    Checksum(bigEndian, f, 8, sum);
    Checksum(bigEndian, f + kFrameHeaderBytes, pageSize, sum);
    if (sum[0] != Be32(f + 16) || sum[1] != Be32(f + 20)) return lost("a frame is damaged");
    at += frameBytes;
    uncommitted = Be32(f + 4) == 0;  // a commit frame carries the database size
    if (!uncommitted) r.replayedBytes = at;
  }
  if (uncommitted) return lost("it ends in a transaction without its commit");
  // SQLite grows the log by whole frames, and a killed writer leaves at worst a frame header
  // without its page (caught above): any other length means the file itself was cut.
  if ((bytes.size() - kHeaderBytes) % frameBytes != 0) return lost("the file is cut");
  return r;
}

}  // namespace engine
