// The time client over TLS against a local HTTPS server whose self-signed certificate is made for
// the test: trusted and for the right host it answers; any doubt about the peer is an error.
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/http/NetworkTimeClient.h"
#include "tests/platform/TempDir.h"

using namespace platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A key and a self-signed certificate with one subject-alternative name (e.g. "IP:127.0.0.1"),
// written as PEM files.
struct TestCertificate {
  // Only paths are kept here; the OpenSSL objects behind them are freed once the files are
  // written.
  fs::path cert, key;

  // Creates a key, fills in the certificate, signs it with that same key and writes both to dir as
  // name.crt and name.key. Names must differ within one directory, or a later call overwrites the
  // earlier pair.
  static TestCertificate Make(const fs::path& dir, const std::string& name, const std::string& altName) {
    TestCertificate out{dir / (name + ".crt"), dir / (name + ".key")};
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    X509* x = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // The validity starts an hour in the past, so the certificate is already valid when used, and
    // ends 24 hours ahead.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
    X509_set_pubkey(x, pkey);
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    // Issuer and subject are the same, which makes the certificate its own root. That is why a
    // test can hand this very file to the client as its CA file.
    X509_set_issuer_name(x, subject);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Extensions are built against a context; the certificate is passed as both issuer and subject
    // because it signs itself.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // The alternative name is what the client matches the host against. CA:TRUE marks the
    // certificate as an authority, in keeping with its use as a trust anchor, and the "critical,"
    // prefix sets the extension's critical flag.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, altName},
                              std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
      if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str())) {
        // The certificate stores its own copy, so the extension still has to be freed here.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
      }
    }
    // Signing comes after every field and extension is set, because the signature covers them all;
    // a later change would make it invalid.
    X509_sign(x, pkey, EVP_sha256());
    if (FILE* f = std::fopen(out.cert.c_str(), "wb")) {
      PEM_write_X509(f, x);
      std::fclose(f);
    }
    if (FILE* f = std::fopen(out.key.c_str(), "wb")) {
      // No cipher and no passphrase are given, so the key is stored unencrypted and the server can
      // load it without a prompt.
      PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
      std::fclose(f);
    }
    X509_free(x);
    // The certificate took its own reference to the key, so the two are released independently.
    EVP_PKEY_free(pkey);
    return out;
  }
};

// An HTTPS server on 127.0.0.1, on a free port, for the length of a test.
class LoopbackTlsServer {
 public:
  // The server loads both PEM files in its constructor, so they must already be on disk. Routes
  // are registered before the listener thread starts, so no request can arrive ahead of its
  // handler.
  explicit LoopbackTlsServer(const TestCertificate& cert) : server_(cert.cert.c_str(), cert.key.c_str()) {
    server_.Get("/v2/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    server_.Get("/nodate", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server_.Get("/baddate", [](const httplib::Request&, httplib::Response& res) {
      // The shape is right and only the hour, 25, is out of range, so this tests the range check
      // and not the layout of the text.
      res.set_header("Date", "Tue, 14 Nov 2023 25:13:20 GMT");
    });
    server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    server_.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1500ms);
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The thread keeps a pointer to this object, which therefore has to stay alive until the
    // destructor has stopped the loop and joined.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(5ms);
  }
  ~LoopbackTlsServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // Covers both ways of failing to start: no port was bound, or the certificate or key could not
  // be loaded. Tests assert it first, so a broken setup is not mistaken for a client error.
  bool Ok() const { return port_ > 0 && server_.is_valid(); }
  std::string Url(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

 private:
  httplib::SSLServer server_;
  std::thread thread_;
  int port_ = -1;
};

class NetworkTimeTls : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so each gets fresh keys. The good and stranger
  // certificates carry the same address but different keys: trusting one says nothing for the
  // other. The third is for a DNS name no test connects to.
  void SetUp() override {
    good = TestCertificate::Make(dir.Path(), "loopback", "IP:127.0.0.1");
    otherHost = TestCertificate::Make(dir.Path(), "elsewhere", "DNS:time.elsewhere.invalid");
    stranger = TestCertificate::Make(dir.Path(), "stranger", "IP:127.0.0.1");
  }
  // The CA file is set before the fetch, since it decides which peers are accepted. An empty path
  // selects the system store.
  NetworkTimeResult Fetch(const std::string& url, const fs::path& trusted, std::chrono::milliseconds timeout = 2000ms) {
    NetworkTimeClient client(url, timeout);
    client.SetCaFile(trusted.string());
    return client.Fetch();
  }

  TempDir dir;
  TestCertificate good, otherHost, stranger;
};

}  // namespace

TEST_F(NetworkTimeTls, ATrustedServerForTheRightHostGivesItsDate) {
  LoopbackTlsServer server(good);
  ASSERT_TRUE(server.Ok());
  NetworkTimeResult r = Fetch(server.Url("127.0.0.1", "/v2/time"), good.cert);
  ASSERT_TRUE(r.Ok()) << r.message;
  EXPECT_EQ(r.httpStatus, 200);
  // 1700000000 is 2023-11-14 22:13:20 UTC in Unix seconds, the date the handler sends.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(r.time->time_since_epoch()).count(), 1700000000);
}

TEST_F(NetworkTimeTls, EveryDoubtfulAnswerIsOneError) {
  LoopbackTlsServer trusted(good);
  LoopbackTlsServer wrongHost(otherHost);
  ASSERT_TRUE(trusted.Ok());
  ASSERT_TRUE(wrongHost.Ok());
  struct Case {
    const char* what;
    std::string url;
    fs::path ca;
    NetworkTimeError error;
  };
  // The first three cases fail in the TLS handshake and give Network, with no HTTP answer to
  // judge. The other four pass the handshake and fail on the status or the Date header.
  const Case cases[] = {
      {"untrusted certificate", trusted.Url("127.0.0.1", "/v2/time"), stranger.cert, NetworkTimeError::Network},
      {"certificate for another host", wrongHost.Url("127.0.0.1", "/v2/time"), otherHost.cert,
       NetworkTimeError::Network},
      {"system store does not know the test's certificate", trusted.Url("127.0.0.1", "/v2/time"), fs::path(),
       NetworkTimeError::Network},
      {"404", trusted.Url("127.0.0.1", "/missing"), good.cert, NetworkTimeError::HttpStatus},
      {"500", trusted.Url("127.0.0.1", "/error"), good.cert, NetworkTimeError::HttpStatus},
      {"no Date", trusted.Url("127.0.0.1", "/nodate"), good.cert, NetworkTimeError::MissingDate},
      {"garbage Date", trusted.Url("127.0.0.1", "/baddate"), good.cert, NetworkTimeError::MalformedDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkTimeResult r = Fetch(c.url, c.ca);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, c.error) << r.message;
  }
}

TEST_F(NetworkTimeTls, ARefusedOrSilentServerFailsWithinTheTimeout) {
  int closedPort;
  {
    httplib::Server probe;
    closedPort = probe.bind_to_any_port("127.0.0.1");
  }  // closed again: nothing listens there now
  NetworkTimeResult refused = Fetch("https://127.0.0.1:" + std::to_string(closedPort) + "/v2/time", good.cert);
  EXPECT_EQ(refused.error, NetworkTimeError::Network) << refused.message;

  LoopbackTlsServer server(good);
  ASSERT_TRUE(server.Ok());
  // A steady clock is used because a change of the system time must not distort the measurement.
  const auto started = std::chrono::steady_clock::now();
  NetworkTimeResult silent = Fetch(server.Url("127.0.0.1", "/silent"), good.cert, 300ms);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(silent.error, NetworkTimeError::Timeout) << silent.message;
  // The limit lies between the 300 ms timeout, with slack for a busy machine, and the 1500 ms the
  // handler sleeps. Waiting for the answer would therefore fail the test.
  EXPECT_LT(took, 1200ms);
}

TEST(NetworkTimePolicy, VerifiesPeersAndKeepsPlainHttpOnLoopback) {
  // No timeout is passed, so the 5000 ms checked below are the defaults. Names under .invalid are
  // reserved and never resolve, and nothing is fetched with this client.
  NetworkTimeClient client("https://time.example.invalid/v2/time");
  NetworkTimeClient::Policy p = client.CurrentPolicy();
  EXPECT_TRUE(p.verifyPeer);
  EXPECT_EQ(p.caFile, NetworkTimeClient::kSystemCaFile);
  EXPECT_EQ(p.connectTimeout, 5000ms);
  EXPECT_EQ(p.readTimeout, 5000ms);
  // An empty path means the system store, not the absence of a CA file.
  client.SetCaFile("");
  EXPECT_EQ(client.CaFile(), NetworkTimeClient::kSystemCaFile);

  struct Case {
    const char* host;
    bool loopback;
  };
  // The whole 127.x.x.x range counts, but only as four numbers of at most 255; localhost is
  // matched without regard to case, and ::1 with or without brackets. Names that merely begin like
  // a loopback address do not count, since they can resolve to some other machine.
  const Case hosts[] = {{"127.0.0.1", true},
                        {"127.1.2.3", true},
                        {"localhost", true},
                        {"LOCALHOST", true},
                        {"::1", true},
                        {"[::1]", true},
                        {"128.0.0.1", false},
                        {"127.0.0", false},
                        {"127.0.0.1.5", false},
                        {"127.0.0.256", false},
                        {"127.evil.com", false},
                        {"localhost.evil.com", false},
                        {"", false}};
  for (const Case& c : hosts) EXPECT_EQ(NetworkTimeClient::IsLoopbackHost(c.host), c.loopback) << c.host;

  // Plain http to any other host is refused before a connection is made.
  for (const char* url :
       {"http://time.example.invalid/v2/time", "http://10.0.0.1:80/v2/time", "http://127.0.0.1.evil.com/v2/time"}) {
    NetworkTimeResult r = NetworkTimeClient(url, 200ms).Fetch();
    // InvalidUrl, rather than Network or Timeout, is what shows that the refusal came from the URL
    // rule.
    EXPECT_EQ(r.error, NetworkTimeError::InvalidUrl) << url << ": " << r.message;
  }
}
