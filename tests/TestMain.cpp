// Entry point of every test program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
// QV_TEST_SHARDS=n and QV_TEST_SHARD=i (0 to n-1) run the i-th of n parts of the program:
// every n-th test suite, whole, so that a suite's tests keep running one after another in
// one process. The filter given on the command line may only leave tests out ("-A.*:B.*").
// False when the variables are set but make no sense.
bool SelectShard()
{
    const char* total = std::getenv("QV_TEST_SHARDS");
    const char* index = std::getenv("QV_TEST_SHARD");
    if (!total && !index)
        return true;
    const int shards = total ? std::atoi(total) : 0;
    const int shard = index ? std::atoi(index) : -1;
    std::string filter = GTEST_FLAG_GET(filter);
    const size_t minus = filter.find('-');
    const std::string positive = filter.substr(0, minus);
    if (shards < 1 || shard < 0 || shard >= shards || (!positive.empty() && positive != "*"))
    {
        std::cerr << "QV_TEST_SHARDS/QV_TEST_SHARD need 0 <= shard < shards and a filter that only leaves tests out\n";
        return false;
    }
    std::string suites;
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int i = shard; i < tests.total_test_suite_count(); i += shards)
        suites += std::string(suites.empty() ? "" : ":") + tests.GetTestSuite(i)->name() + ".*";
    if (suites.empty())
        suites = "-*";
    GTEST_FLAG_SET(filter, suites + (minus == std::string::npos ? "" : filter.substr(minus)));
    return true;
}
}

int main(int argc, char** argv)
{
    // A crashing test must fail the run, not wait for someone to close a crash dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    if (!SelectShard())
        return 1;
    return RUN_ALL_TESTS();
}
