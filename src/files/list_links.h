#pragma once
// The few list values the backup file needs whose owners keep them elsewhere, reached in one
// place.
namespace zolt {
struct Station;

// MailRing: the slot of the newest monitored mail line (0..23).
int mailRingIndex(const Station& s);
void setMailRingIndex(Station& s, int index);
// Empties the DX mail list (a Load starts from empty lists).
void clearDxMail(Station& s);
// The LATEST list screen with the list cursor on its first line.
void showLatestAfterLoad(Station& s);

}  // namespace zolt
