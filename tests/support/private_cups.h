// A CUPS scheduler of the test's own: cupsd in the foreground with every
// directory of its own in a folder of the test, listening only on a socket
// in that folder (never on a network port), with CUPS_SERVER pointing at it
// for this process and everything it starts. Queues are raw queues on a
// file: device, and the scheduler keeps the spooled files, so that a test
// reads exactly what a job handed over. A scheduler that cannot be started
// is a test failure, never a silent skip.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>
#include <pwd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zor::testing {

class PrivateCups {
 public:
  // Starts the scheduler in dir (created). False with the reason.
  bool Start(const std::filesystem::path& dir, std::string& why) {
    namespace fs = std::filesystem;
    dir_ = dir;
    fs::create_directories(dir_ / "spool");
    for (const char* sub : {"tmp", "state", "cache", "log", "out"}) fs::create_directories(dir_ / sub);
    // cupsd and the programs it starts as its own user must reach the folder.
    for (const fs::path& p : {dir_, dir_ / "tmp", dir_ / "out"})
      fs::permissions(p, fs::perms::all, fs::perm_options::replace);
    const std::string d = dir_.string();
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << Socket() << "\n"
                                       << "LogLevel debug\nBrowsing No\nWebInterface No\n"
                                       << "DefaultAuthType None\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                       << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                       << "</Policy>\n";
    std::ofstream files(dir_ / "cups-files.conf");
    files << "ServerRoot " << d << "\nRequestRoot " << d << "/spool\nTempDir " << d << "/tmp\nStateDir " << d
          << "/state\nCacheDir " << d << "/cache\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
          << "FileDevice Yes\nErrorLog " << d << "/log/error_log\nAccessLog " << d << "/log/access_log\n"
          << "PageLog " << d << "/log/page_log\n";
    if (::geteuid() != 0) {
      // As an ordinary user the scheduler runs as that user.
      const passwd* pw = ::getpwuid(::geteuid());
      const group* gr = ::getgrgid(::getegid());
      if (pw && gr) files << "User " << pw->pw_name << "\nGroup " << gr->gr_name << "\nSystemGroup " << gr->gr_name << "\n";
    }
    files.close();
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0) {
      why = "cupsd is not installed (Debian package cups-daemon)";
      return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string log = d + "/log/cupsd.out";
      std::freopen("/dev/null", "r", stdin);
      std::freopen(log.c_str(), "w", stdout);
      std::freopen(log.c_str(), "a", stderr);
      ::setpgid(0, 0);
      const std::string conf = d + "/cupsd.conf", filesConf = d + "/cups-files.conf";
      ::execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", filesConf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why = "cupsd ended at once: " + Log();
        return false;
      }
      if (fs::exists(Socket()) && Run("lpstat -r >/dev/null 2>&1") == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "cupsd did not answer within 15 seconds: " + Log();
    return false;
  }

  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    ::unsetenv("CUPS_SERVER");
  }

  std::string Socket() const { return (dir_ / "cups.sock").string(); }

  // A raw queue on a file: device in the folder.
  bool AddQueue(const std::string& name) {
    return Run("lpadmin -p " + name + " -E -v file://" + (dir_ / "out" / name).string() + " >/dev/null 2>&1") == 0;
  }
  bool SetDefault(const std::string& name) { return Run("lpadmin -d " + name + " >/dev/null 2>&1") == 0; }
  bool Reject(const std::string& name) { return Run("cupsreject " + name + " >/dev/null 2>&1") == 0; }

  // The file the scheduler spooled for a job (its first document), waited for.
  std::string SpooledJob(int job) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", job);
    const std::filesystem::path p = dir_ / "spool" / name;
    for (int i = 0; i < 100 && !std::filesystem::exists(p); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The scheduler's log, its end only unless whole.
  std::string Log(bool whole = false) const {
    std::string all;
    for (const char* f : {"log/cupsd.out", "log/error_log"}) {
      std::ifstream in(dir_ / f, std::ios::binary);
      all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return whole || all.size() <= 4000 ? all : all.substr(all.size() - 4000);
  }

  static int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

}  // namespace zor::testing
