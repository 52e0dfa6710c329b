#include "platform/product_identity.h"

namespace qs {

// No executable resources here: the build settings are all there is.
const ProductIdentity& product_identity() {
    static const ProductIdentity id = built_in_product_identity();
    return id;
}

}  // namespace qs
