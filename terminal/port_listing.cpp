/*
 * Finds the ports present and hands them on for wording.
 */
#include "terminal/port_listing.h"

#include "words/port_words.h"

namespace tavrel {

std::string SerialPortListing(const PortPlaces& places) { return PortListing(FindSerialPorts(places)); }

}  // namespace tavrel
