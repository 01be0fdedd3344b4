#include "plotmere/charts/view/view_services.h"

ViewServices& GetViewServices() {
    static ViewServices services;
    return services;
}
