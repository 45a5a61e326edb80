/*
 * Finds the first composition among the project's items and reads its first layer, making every
 * host call through the suite cache, which releases the suites when the function returns or
 * throws.
 */
#include "AEGP_Utils.h"

#include "AEGP_SuiteHandler.h"

A_Err GetNewFirstLayerInFirstComp(SPBasicSuite* sP, AEGP_LayerH* first_layerPH) {
    AEGP_SuiteHandler suites(sP);
    A_Err err = A_Err_NONE;
    AEGP_ProjectH projH = nullptr;
    AEGP_ItemH itemH = nullptr;
    AEGP_ItemType type = AEGP_ItemType_NONE;
    AEGP_CompH compH = nullptr;
    A_long num_layers = 0;

    err = suites.ProjSuite5()->AEGP_GetProjectByIndex(0, &projH);
    if (!err) {
        // ItemSuite8 gives the first item; ItemSuite6 gives the types and the steps to the next
        // item.
        err = suites.ItemSuite8()->AEGP_GetFirstProjItem(projH, &itemH);
    }
    if (!err) {
        err = suites.ItemSuite6()->AEGP_GetItemType(itemH, &type);
    }
    // The type is asked for whatever the step gave, also for the missing item after the last.
    while (!err && itemH != nullptr && type != AEGP_ItemType_COMP) {
        err = suites.ItemSuite6()->AEGP_GetNextProjItem(projH, itemH, &itemH);
        if (!err) {
            err = suites.ItemSuite6()->AEGP_GetItemType(itemH, &type);
        }
    }
    // When the walk runs past the last item without finding a comp, compH stays null and every
    // later step is skipped.
    if (!err && type == AEGP_ItemType_COMP) {
        err = suites.CompSuite4()->AEGP_GetCompFromItem(itemH, &compH);
    }
    if (!err && compH != nullptr) {
        err = suites.LayerSuite5()->AEGP_GetCompNumLayers(compH, &num_layers);
    }
    // A comp with no layers leaves *first_layerPH as the caller set it while still returning no
    // error.
    if (!err && num_layers != 0) {
        err = suites.LayerSuite5()->AEGP_GetCompLayerByIndex(compH, 0, first_layerPH);
    }
    return err;
}
