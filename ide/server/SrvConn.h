// The server connections' operations the main frame calls. This version has no
// connections: no transaction is ever pending.
#pragma once

class SrvQueue;

bool SrvQueue_IsBusy(const SrvQueue *queue);
void SrvQueue_Cancel(SrvQueue *queue);
// TRUE when transactions of that context are still pending and the caller must not go on.
bool SrvConn_CancelAll(const void *context);
