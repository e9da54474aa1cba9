/*
 * Turns the command line into an Options value and derives the per-user folders from the
 * environment. ParseOptions walks the arguments once and stops at the first bad one; options read
 * before it stay written in the caller's struct. The default folder and remote file are filled in
 * after the whole line is read, so explicit values win. A false result with an empty error means
 * that help was asked for, and main picks its exit status by that.
 */
#include "app/chaintug/Options.h"

#include "app/console/NumberParse.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME=/home/u, the fallback
// .local/share gives /home/u/.local/share/chaintug; with neither set, the folder is relative to
// the working directory.
std::string HomeSub(const char* xdgVar, const char* fallback) {
  if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/chaintug";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/" + fallback + "/chaintug";
  return "./chaintug-data";
}
}  // namespace

std::string DefaultDataDir() { return HomeSub("XDG_DATA_HOME", ".local/share"); }
std::string DefaultConfigDir() { return HomeSub("XDG_CONFIG_HOME", ".config"); }

const char* UsageText() {
  return "usage: chaintug [--headless] [--script FILE|-] [--record FILE] [--data DIR] [--remote FILE] [--seed N]\n"
         "                [--locale CODE] [--frame-dt S] [--time-url URL] [--screenshot FILE --frames N]\n"
         "                [--size WxH] [--demo]\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value, so the loop does not read it as an option. The text is taken as it
    // stands, which lets the "-" of --script through.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--remote") {
      if (!value(o.remoteFile)) return false;
    } else if (a == "--locale") {
      if (!value(o.locale)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--time-url") {
      if (!value(o.timeUrl)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return false;
      // The upper bound is the largest 32-bit value, so the cast below loses nothing.
      if (!ParseWholeLong(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
        error = "--seed needs a whole number from 0 to 4294967295";
        return false;
      }
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return false;
      if (!ParseWholeLong(v, n) || n < 0 || n > 10000000) {
        error = "--frames needs a whole number >= 0";
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--frame-dt") {
      double d;
      if (!value(v)) return false;
      if (!ParseWholeDouble(v, d) || d <= 0 || d > 1) {
        error = "--frame-dt needs seconds in (0, 1]";
        return false;
      }
      o.frameDt = d;
    } else if (a == "--size") {
      if (!value(v)) return false;
      // 540x960 splits at the first x into 540 and 960; both are range-checked as 64-bit numbers
      // before they are narrowed to int.
      auto x = v.find('x');
      long long w, h;
      if (x == std::string::npos || !ParseWholeLong(v.substr(0, x), w) || !ParseWholeLong(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--help" || a == "-h") {
      error = "";
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // An empty value given on the command line is replaced by the default too.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.remoteFile.empty()) o.remoteFile = DefaultConfigDir() + "/remote.json";
  return true;
}
