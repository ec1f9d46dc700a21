/*
 * Defines the one ExploreOpenRequest object that the program shares.
 */
#include "server/ExploreRequest.h"

ExploreOpenRequestData ExploreOpenRequest;
