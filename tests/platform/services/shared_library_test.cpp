#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using zor::platform::SharedLibrary;

TEST(SharedLibrary, FindsAFunctionOfAnInstalledLibrary) {
  SharedLibrary libc("libc.so.6");
  ASSERT_TRUE(libc.Open()) << libc.Failure();
  decltype(&std::strlen) strlenFound = nullptr;
  ASSERT_TRUE(libc.Bind(strlenFound, "strlen")) << libc.Failure();
  EXPECT_EQ(strlenFound("Paßwort"), std::strlen("Paßwort"));
  EXPECT_EQ(libc.Failure(), "");
}

TEST(SharedLibrary, AMissingLibraryOrFunctionGivesNullAndSaysWhich) {
  SharedLibrary missing("libzor-does-not-exist.so.7");
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.Open()) << "the answer stays";
  EXPECT_EQ(missing.Symbol("strlen"), nullptr);
  EXPECT_NE(missing.Failure().find("libzor-does-not-exist.so.7"), std::string::npos) << missing.Failure();

  SharedLibrary libc("libc.so.6");
  void (*nothing)() = reinterpret_cast<void (*)()>(1);
  EXPECT_FALSE(libc.Bind(nothing, "zor_no_such_function"));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_NE(libc.Failure().find("zor_no_such_function"), std::string::npos) << libc.Failure();
  EXPECT_NE(libc.Symbol("strlen"), nullptr) << "one missing function leaves the library usable";
}

TEST(SharedLibrary, ThreadsOpeningAtOnceGetTheSameFunction) {
  SharedLibrary libc("libc.so.6");
  std::vector<void*> found(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < found.size(); ++i)
    threads.emplace_back([&, i] { found[i] = libc.Symbol("strlen"); });
  for (auto& t : threads) t.join();
  for (void* f : found) EXPECT_EQ(f, found[0]);
  EXPECT_NE(found[0], nullptr);
}

}  // namespace
