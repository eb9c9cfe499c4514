#pragma once
// Net control (NETCON): this station sends every object of its list in turn, one per period.
namespace zolt {
struct Station;
bool netControlActive(const Station& s);
// The periodic job's step: when a period has passed, the next object of the list goes out.
void netControlStep(Station& s);
// Ctrl-N: asks for the period and switches the cycle on, or switches it off.
void toggleNetcon(Station& s);
// The caution shown with every key while the cycle runs.
void netconBanner(Station& s);
}  // namespace zolt
