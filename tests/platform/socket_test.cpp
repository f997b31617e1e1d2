/*
 * Tests an event built on a file descriptor and the loopback socket calls. The socket test plays
 * both ends on one thread, so no call may block for good: it polls with a time limit before it
 * accepts or reads. Its steps build on each other, from listen and connect through accept and data
 * to the close.
 */
#include "platform/socket.h"

#include <gtest/gtest.h>

namespace {

TEST(FdEvent, AutoResetReleasesOneWaitManualResetStays) {
  plat::FdEvent automatic(false), manual(true);
  ASSERT_TRUE(automatic.Valid());
  automatic.Set();
  automatic.Set();  // set twice while nobody waits: still one release
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.Wait(0));
  manual.Set();
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  manual.Reset();
  EXPECT_FALSE(manual.Wait(10));
}

// A pair of loopback sockets: poll reports data and the peer's close, and a
// send to a closed peer fails without a signal.
TEST(LoopbackSocket, PollSeesDataAndCloseAndSendToAClosedPeerFails) {
  const char* failed = nullptr;
  // Port 0 lets the system pick a free port, which BoundPort then reads back, so test runs side by
  // side do not collide.
  const int listener = plat::ListenLoopback(0, 4, &failed);
  ASSERT_NE(listener, plat::kNoSocket) << failed;
  const uint16_t port = plat::BoundPort(listener);
  const int client = plat::ConnectLoopback(port);
  ASSERT_NE(client, plat::kNoSocket);
  plat::PollItem wait_accept;
  wait_accept.fd = listener;
  ASSERT_EQ(plat::Poll(&wait_accept, 1, 2000), 1);
  uint32_t ip = 0;
  bool would_block = false;
  const int server = plat::Accept(listener, &ip, &would_block);
  ASSERT_NE(server, plat::kNoSocket);
  EXPECT_EQ(ip, 0x7F000001u);
  EXPECT_EQ(plat::Accept(listener, &ip, &would_block), plat::kNoSocket);
  EXPECT_TRUE(would_block);

  int error = 0;
  unsigned char byte = 0;
  // No data yet is told apart from a closed peer, for which RecvSome gives 0 further down.
  EXPECT_EQ(plat::RecvSome(server, &byte, 1, &error), plat::kWouldBlock);
  ASSERT_EQ(plat::SendSome(client, "hi", 2, &error), 2);
  plat::PollItem items[2];
  items[0].fd = server;
  items[1].fd = client;
  ASSERT_EQ(plat::Poll(items, 2, 2000), 1);
  EXPECT_TRUE(items[0].readable);
  plat::CloseSocket(client);
  char got[4] = {};
  EXPECT_EQ(plat::RecvSome(server, got, 4, &error), 2) << "what was sent before the close is read first";
  EXPECT_EQ(plat::RecvSome(server, got, 4, &error), 0);
  long sent = 0;
  // The first send after the close can still succeed, because the kernel takes the byte before the
  // peer's reset arrives. The loop ends at the first negative result.
  for (int i = 0; i < 10 && sent >= 0; ++i) sent = plat::SendSome(server, "x", 1, &error);
  EXPECT_EQ(sent, -1);
  plat::CloseSocket(server);
  plat::CloseSocket(listener);
}

}  // namespace
