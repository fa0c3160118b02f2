// Replays the inputs the link fuzz targets kept through the same checks, so
// every test run goes over them again.

#include "fuzz/FuzzLinkChecks.h"
#include "fuzz/FuzzReplay.h"
#include "fuzz/UnitSimChecks.h"

#include <gtest/gtest.h>

TEST(FuzzLinkCorpus, FramesAcrossSplitAndBatchedReads)
{
    fuzzreplay::Replay("link_stream", fuzzcheck::LinkStream);
}

TEST(FuzzLinkCorpus, UsbReports)
{
    fuzzreplay::Replay("usb_reports", fuzzcheck::UsbReports);
}

TEST(FuzzLinkCorpus, SendQueueWithReplies)
{
    fuzzreplay::Replay("link_queue", fuzzcheck::LinkQueue);
}

TEST(FuzzLinkCorpus, SimulatedUnitReadingItsLine)
{
    fuzzreplay::Replay("unit_sim", fuzzcheck::UnitSimInput);
}
