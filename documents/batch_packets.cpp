/*
 * Holds the fixed table of packet printers that the lien batch runs draw on.
 */
#include "documents/batch_runs.h"
#include "documents/packets.h"

const BatchPackets& lienPackets() {
    // Built once on the first call; the braces fill the members of BatchPackets in their declared
    // order.
    static const BatchPackets packets{
        prtShortVehMailingPacket,   prtShortVehCustomerPacket, prtLongVehAppsMailing,
        prtLongVehAppsCustomer,     prtLongVehFinalMailing,    prtLongVehFinalCustomer,
        prtDisposalVehMailing,      prtDisposalVehCustomer,    prtShortBoatMailingPacket,
        prtShortBoatCustomerPacket, prtLongBoatAppsMailing,    prtLongBoatAppsCustomer,
        prtLongBoatFinalMailing,    prtLongBoatFinalCustomer,
    };
    return packets;
}
