/*
 * Chooses a model file's download URL by whether its source is the second cloud's, falling back to
 * the first source.
 */
#include "app/model_file.h"

namespace GNN {

std::string ModelFile::url(bool second_cloud) const
{
    static const std::string secondSource = "RegRu";
    for (const auto& [source, address] : urls) {
        if ((source == secondSource) == second_cloud)
            return address;
    }
    return urls.empty() ? std::string() : urls.begin()->second;
}

} // namespace GNN
