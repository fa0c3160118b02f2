/*
 * Tests that a SingleInstance holding a key in a folder refuses a second holder of the same key
 * and folder, while a different key or folder does not collide. Destroying the holder frees the
 * key for the next one. A refused instance asks the holder to raise itself, and the holder answers
 * on this thread's event loop. If the socket path is blocked, or no folder is given, Acquire still
 * succeeds but nothing is served.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(SingleInstance, SecondHolderIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SingleInstance first("qe-test", dir.path());
    ASSERT_TRUE(first.Acquire());
    int raised = 0;
    first.onRaiseRequest = [&raised] { ++raised; };

    SingleInstance second("qe-test", dir.path());
    EXPECT_FALSE(second.Acquire());

    // The first serves requests on this thread's event loop.
    std::atomic<bool> done{false};
    bool confirmed = false;
    // AskRunningToRaise blocks for up to 5000 ms, so it runs on its own thread while this thread
    // pumps events for the holder. done is atomic because both threads touch it, and confirmed is
    // read only after join.
    std::thread client([&] {
        confirmed = second.AskRunningToRaise(5000);
        done = true;
    });
    // Events are pumped in slices of at most 20 ms until the client returns.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, OtherKeysAndFoldersDoNotCollide)
{
    QTemporaryDir a;
    QTemporaryDir b;
    SingleInstance one("qe-test", a.path());
    SingleInstance other("qe-test", b.path());
    SingleInstance otherKey("qe-other", a.path());
    EXPECT_TRUE(one.Acquire());
    EXPECT_TRUE(other.Acquire());
    EXPECT_TRUE(otherKey.Acquire());
}

TEST(SingleInstance, FreedWhenTheHolderEnds)
{
    QTemporaryDir dir;
    {
        SingleInstance first("qe-test", dir.path());
        ASSERT_TRUE(first.Acquire());
    }
    // The first holder's destructor freed the key, so next takes it and then refuses later.
    SingleInstance next("qe-test", dir.path());
    EXPECT_TRUE(next.Acquire());
    SingleInstance later("qe-test", dir.path());
    EXPECT_FALSE(later.Acquire());
}

TEST(SingleInstance, AskingWithNobodyListeningFails)
{
    QTemporaryDir dir;
    SingleInstance lonely("qe-test", dir.path());
    // No holder listens in this folder, so the ask reports false.
    EXPECT_FALSE(lonely.AskRunningToRaise(200));
}

TEST(SingleInstance, ServesWhenItsSocketListensAndSaysSoWhenItCannot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SingleInstance first("qe-test", dir.path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Serving());

    // Something that is no socket stands where the socket goes.
    QTemporaryDir other;
    // The directory named like the socket leaves the holder unable to listen.
    ASSERT_TRUE(QDir(other.path()).mkdir("qe-test.sock"));
    SingleInstance blocked("qe-test", other.path());
    EXPECT_TRUE(blocked.Acquire());
    EXPECT_FALSE(blocked.Serving());
}

TEST(SingleInstance, WithoutAFolderOfItsOwnItRunsUnguarded)
{
    // An empty folder turns off the guard, so both instances acquire.
    SingleInstance one("qe-test", QString());
    SingleInstance two("qe-test", QString());
    EXPECT_TRUE(one.Acquire());
    EXPECT_TRUE(two.Acquire());
    EXPECT_FALSE(one.Serving());
    EXPECT_FALSE(two.AskRunningToRaise(100));
}
