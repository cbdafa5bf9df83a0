#pragma once

#include "mom/array_study.h"

// A skirt's bond height left out of a study is found as the estimate finds it: in the grazing plane
// wave at the station's frequency, the height that leaves the least residual, with the skirt's given
// reactance or with the one that detunes best through the detuning networks' loss. The array is then
// studied with that height as if it had been given.

struct skirt_tops_found {
    // empty when every height was found; otherwise the first structure's cause
    std::string error;
    // the skirt's geometry could not be modelled at any height: the inputs' fault, not the model's
    bool input_error;
};

// Each structure of `in` whose bond height awaits finding given the one found, all of them in one
// nec2c process a structure; kept decks are named NAME-bondN.
skirt_tops_found study_find_skirt_tops(study_inputs& in);
