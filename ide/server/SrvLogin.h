// The start-up request that opens every outgoing connection, before the login.
#pragma once

class SrvQueue;

// Writes the start-up request: the client's identification, with the values the peer
// protocol fixes.
void SrvLogin_WriteStartup(SrvQueue &queue);
