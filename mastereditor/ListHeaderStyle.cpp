#include "mastereditor/ListHeaderStyle.h"

#include "platform/ui/ListView.h"

namespace DvMSTED2::ListHeaderStyle {

bool ToggleHeaderButtons(ListView* listView) {
    if (!listView)
        return false;
    listView->SetHeaderClickable(!listView->HeaderClickable());
    return true;
}

}  // namespace DvMSTED2::ListHeaderStyle
