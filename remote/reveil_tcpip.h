// Wake-up of the TCP/IP thread: it waits on its sockets and this signal instead of polling them
// every 10 ms. The main loop signals it when it queues a reply or a binary block.
#pragma once

void REVEIL_TCPIP();
