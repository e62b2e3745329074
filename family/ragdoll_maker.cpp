/*
 * Reports a settled corpse to one herd manager, chosen by the animal's species flags.
 */
#include "family/ragdoll_maker.h"

#include "family/herd_managers.h"

// The first true flag wins; itsZebra starts true, so other species must clear it.
void RagdollMaker::TellTheHerd() {
    if (itsZebra) {
        if (zebrasManager) zebrasManager->ZebraRemover();
    } else if (itsDeer) {
        if (deersManager) deersManager->DeerRemover();
    } else if (itsOstrich) {
        if (ostrichesManager) ostrichesManager->OstrichRemover();
    } else if (itsBuffalo) {
        if (buffalosManager) buffalosManager->BuffaloRemover();
    } else if (preysManager) {
        preysManager->PreyRemover();
    }
}
