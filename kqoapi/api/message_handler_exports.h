#pragma once

// Reply handlers an application registers by reply kind, so it can hand each record that
// kqo_rcvdata filled to the handler of its kind. The table is process-wide and unguarded:
// registration and dispatch belong to one thread, or the caller serialises them.
extern "C" {

// A handler takes the reply record kqo_rcvdata filled.
typedef void (*KqoMsgHandler)(void* record);

// Registers the handler of a reply kind, replacing the one it had; a null handler empties the
// kind's place. 0; -1943 when a kind outside -64..69 can't get an entry. When the table of
// those kinds can't be made at all, nothing is registered and the result is 0 as well.
int kqo_add_msg_handler(int kind, KqoMsgHandler handler);

// Calls the handler of the record's reply kind (the word at offset 4) with the record. 0, or
// -1977 when the kind has no handler or the record is null.
int kqo_dispatch_msg(void* record);
}
